// The map camera in a real scene: the camera it makes or finds and its settings, layer masks,
// map limits and the conversions, the casts into the physics scenes, and the shake curves.
#include <gtest/gtest.h>

#include <string>

#include "modules/camera/camera_module.h"
#include "modules/camera/curve_tools.h"
#include "platform/app.h"
#include "platform/physics.h"
#include "platform/testing.h"
#include "platform/ui.h"
#include "uikit/root/ui_root.h"

namespace kova {
namespace {

using platform::Camera;
using platform::CameraClearFlags;
using platform::GameObject;
using platform::Vector2;
using platform::Vector3;
using Mode = CameraModule::LayerMode;

// Each test starts without a module instance and calls InitCamera itself when it needs a camera.
// The fixed screen size matters because the clamping limits, the pixel ratios and the pointer
// position are all worked out from it.
class CameraModuleTest : public platform::testing::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    platform::Screen::Reset();
    platform::Screen::SetSize(1600, 900);  // 16:9
    CameraModule::DestroyInstance();
  }
  void TearDown() override {
    CameraModule::DestroyInstance();
    // rootCamera is static and would still point at a camera of the finished test's scene, so it
    // is cleared by hand.
    UIRoot::rootCamera = nullptr;
    platform::Screen::Reset();
    EngineFixture::TearDown();
  }
  static CameraModule& Module() { return *CameraModule::Instance(); }

  // The root canvas object with its child "Camera", as the scenes carry it.
  static Camera* MakeUIRoot() {
    GameObject* object = GameObject::Create("UIRoot");
    object->AddComponent<platform::RectTransform>();
    auto* canvas = object->AddComponent<platform::Canvas>();
    GameObject* cameraObject = GameObject::Create("Camera");
    // With false the child keeps its local placement under the canvas object and not its world
    // position.
    cameraObject->transform()->SetParent(object->transform(), false);
    auto* camera = cameraObject->AddComponent<Camera>();
    canvas->SetWorldCamera(camera);
    // UIRoot goes on last, so the canvas, its world camera and the child are already in place when
    // it is added.
    object->AddComponent<UIRoot>();
    return camera;
  }
};

TEST_F(CameraModuleTest, AMadeCameraHasTheMapSettings) {
  Module().InitCamera(nullptr);
  Camera* camera = Module().GetCam();
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(camera->gameObject()->name(), "MyCamera");
  EXPECT_TRUE(platform::Approximately(camera->transform()->rotation(), platform::Quaternion::Euler(30, 0, 0)));
  EXPECT_TRUE(camera->orthographic());
  EXPECT_EQ(camera->orthographicSize(), 5);
  EXPECT_EQ(camera->nearClipPlane(), 0);
  EXPECT_EQ(camera->farClipPlane(), 1000);
  // 2305 is 2048 + 256 + 1, so layers 0, 8 and 11 are drawn.
  EXPECT_EQ(camera->cullingMask(), 2305);
  EXPECT_EQ(camera->clearFlags(), CameraClearFlags::SolidColor);
  EXPECT_EQ(camera->backgroundColor(), platform::Color::Black());
  EXPECT_EQ(camera->depth(), 0);
  EXPECT_EQ(Module().layerMode(), Mode::Normal);

  // A second set-up keeps the surviving camera; a "SceneCamera" in the scene is taken instead.
  Module().InitCamera(nullptr);
  EXPECT_EQ(Module().GetCam(), camera);
  GameObject* scene = GameObject::Create("SceneCamera");
  Camera* sceneCamera = scene->AddComponent<Camera>();
  GameObject* parent = GameObject::Create("Map");
  // The parent stands away from the origin so that keeping the world position can be told from
  // keeping the local one: a kept local position would put the camera at (5, 0, 0).
  parent->transform()->SetPosition({5, 0, 0});
  Module().InitCamera(parent);
  EXPECT_EQ(Module().GetCam(), sceneCamera);
  EXPECT_EQ(scene->transform()->parent(), parent->transform());
  EXPECT_EQ(scene->transform()->position(), (Vector3{0, 0, 0})) << "the world position stays";
  EXPECT_EQ(sceneCamera->orthographicSize(), 5);
}

TEST_F(CameraModuleTest, LayerModesApplyTheirMasksOnlyOnAChange) {
  Module().InitCamera(nullptr);
  Camera* camera = Module().GetCam();
  // 7 is a marker that differs from the masks checked here. While it is still there, no mode has
  // written to the camera.
  camera->SetCullingMask(7);
  Module().ChangeCameraLayer(Mode::Normal);
  EXPECT_EQ(camera->cullingMask(), 7) << "the current mode is not applied again";
  Module().ChangeCameraLayer(Mode::Plot_Total);
  EXPECT_EQ(camera->cullingMask(), 1280);
  Module().ChangeCameraLayer(Mode::Normal);
  EXPECT_EQ(camera->cullingMask(), 2305);
  camera->SetCullingMask(7);
  Module().ChangeCameraLayer(Mode::None);
  EXPECT_EQ(camera->cullingMask(), 7) << "None keeps the mask";
  // None has become the current mode, so going back to Normal counts as a change and writes 2305
  // over the marker.
  Module().ChangeCameraLayer(Mode::Normal);
  EXPECT_EQ(camera->cullingMask(), 2305) << "but the mode before it applies again";
}

TEST_F(CameraModuleTest, LoginSettingsThenMapSettings) {
  Module().InitCamera(nullptr);
  Camera* camera = Module().GetCam();
  // The login values must differ from the map's in size, depth, clear flags and mask, or the later
  // return through SetCameraData would prove nothing.
  Module().SetLoginCameraData();
  EXPECT_EQ(camera->orthographicSize(), 3);
  EXPECT_EQ(camera->depth(), 2);
  EXPECT_EQ(camera->clearFlags(), CameraClearFlags::Nothing);
  EXPECT_EQ(camera->cullingMask(), 1);
  EXPECT_TRUE(platform::Approximately(camera->transform()->position(), {0, 11.39f, -19.74f}));
  Module().ChangeMainCameraDepth(4);
  EXPECT_EQ(camera->depth(), 4);
  // SetCameraData also replaces the depth of 4 set by hand just before, putting it back to 0.
  Module().SetCameraData();
  EXPECT_EQ(camera->orthographicSize(), 5);
  EXPECT_EQ(camera->depth(), 0);
  EXPECT_EQ(camera->clearFlags(), CameraClearFlags::SolidColor);
  EXPECT_EQ(camera->cullingMask(), 2305);
}

TEST_F(CameraModuleTest, MapLimitsClampTheFocusAndConvertBetweenUiAndWorld) {
  Module().InitCamera(nullptr);
  // The limits have to be set before converting or clamping. With them, UI x 512 becomes 10.24 and
  // UI y 256 also becomes 10.24, but as world z; world y is 0.
  Module().SetMapMaxWh(2048, 1024);
  const Vector3 world = Module().GetWorldPosByUiPos({512, 256});
  EXPECT_TRUE(platform::Approximately(world, {10.24f, 0, 10.24f}, 1e-4f));
  const Vector2 back = Module().GetUiPosByWorldPos(world);
  EXPECT_NEAR(back.x, 512, 1e-3);
  EXPECT_NEAR(back.y, 256, 1e-3);

  struct Case {
    const char* name;
    Vector3 focus, want;
  };
  // Half the view's width: orthographic size 5 is half its height, and 16:9 makes that about 8.89.
  // The focus x cannot come nearer to either side of the map than this.
  const float minW = 16.0f / 9.0f * 5;
  // Height comes out as 3.5 whatever the focus y is. In the middle row z 10.3 becomes 0.3, 10
  // less; z 3 would fall below zero and stops at 0, and z 100 stops at 20.48 - 20 = 0.48. On x,
  // 100 stops at 20.48 - 8.89, about 11.59.
  const Case cases[] = {
      {"left of the half view, below the view height", {1, 7, 3}, {minW, 3.5f, 0}},
      {"inside", {10, -2, 10.3f}, {10, 3.5f, 0.3f}},
      {"past the right and far edges", {100, 0, 100}, {20.48f - minW, 3.5f, 20.48f - 20}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(platform::Approximately(Module().GetCameraMovePos(c.focus), c.want, 1e-4f));
  }
  // The view is twice the orthographic size, 10 units, over 900 pixels. The inverse is 90 pixels
  // per unit.
  EXPECT_NEAR(Module().UnitsPerPixel(), 10.0 / 900, 1e-7);
  EXPECT_NEAR(Module().PixelsPerUnit(), 90, 1e-4);
}

TEST_F(CameraModuleTest, WithoutACameraSetUpsDoNothingAndConversionsRaise) {
  Module().SetCameraData();
  Module().SetLoginCameraData();
  Module().ChangeMainCameraDepth(3);
  Module().SetMapMaxWh(100, 100);
  EXPECT_EQ(Module().GetCam(), nullptr);
  EXPECT_THROW(Module().UnitsPerPixel(), platform::InvalidOperationException);
  EXPECT_THROW(Module().PixelsPerUnit(), platform::InvalidOperationException);
  EXPECT_THROW(Module().WorldToScreenPos({}), platform::InvalidOperationException);
  // A mode with a mask needs a camera to write it to. None writes no mask, so the next call passes
  // without one and is still stored as the mode.
  EXPECT_THROW(Module().ChangeCameraLayer(Mode::Login), platform::InvalidOperationException);
  Module().ChangeCameraLayer(Mode::None);
  EXPECT_EQ(Module().layerMode(), Mode::None);
  Module().InitCamera(nullptr);
  // The map camera exists by now, so this error comes from the lack of a UI root alone.
  EXPECT_THROW(Module().WorldToUIPos({}), platform::InvalidOperationException) << "no UI camera";
  EXPECT_THROW(Module().GetHitObj(nullptr), platform::ArgumentNullException);
}

TEST_F(CameraModuleTest, TheViewCentreIsTheUiCentreAndUiPointsComeBack) {
  Camera* uiCamera = MakeUIRoot();
  uiCamera->SetOrthographic(true);
  Module().InitCamera(nullptr);
  Camera* camera = Module().GetCam();
  camera->transform()->SetPosition({3, 4, -2});
  // A point 10 units along the camera's own forward direction lies on the view axis, so it must
  // show in the centre whatever the camera's position and tilt.
  const Vector3 centre = camera->transform()->position() + camera->transform()->rotation() * Vector3{0, 0, 10};
  const Vector2 screen = Module().WorldToScreenPos(centre);
  // WorldToScreenPos counts from the middle of the screen, so the centre is (0, 0) and not (800,
  // 450).
  EXPECT_NEAR(screen.x, 0, 1e-3);
  EXPECT_NEAR(screen.y, 0, 1e-3);
  // Through the UI camera and back: the UI world point shows at the map point's screen place.
  const Vector3 ui = Module().WorldToUIPos(centre);
  EXPECT_EQ(ui.z, 0);
  // LocalPosToScreenPos counts pixels from the screen's corner instead, so the same centre is half
  // of 1600 by 900.
  const Vector2 onScreen = Module().LocalPosToScreenPos(ui);
  EXPECT_NEAR(onScreen.x, 800, 0.05);
  EXPECT_NEAR(onScreen.y, 450, 0.05);
}

TEST_F(CameraModuleTest, HitsComeFromThePointerThroughTheCamera) {
  Module().InitCamera(nullptr);
  Camera* camera = Module().GetCam();
  // The map tilt is removed so that the ray through the screen centre runs straight along z, which
  // makes the distances below easy to work out.
  camera->transform()->SetRotation({});
  camera->transform()->SetPosition({0, 0, -10});
  GameObject* box = GameObject::Create("Box");
  box->AddComponent<platform::BoxCollider>()->size = {2, 2, 2};
  GameObject* ball = GameObject::Create("Ball");
  ball->transform()->SetPosition({0, 0, 5});
  ball->AddComponent<platform::SphereCollider>()->radius = 3;
  // The touch is queued first and BeginFrame makes it the current pointer; the casts take their
  // position from there. (800, 450) is the screen centre.
  platform::Input::TouchDown(0, {800, 450});
  platform::Input::BeginFrame();
  platform::RaycastHit hit = Module().GetHitObj(camera);
  ASSERT_NE(hit.collider, nullptr);
  EXPECT_EQ(hit.transform(), box->transform()) << "the nearer of two";
  // The box is 2 deep around the origin, so its near face is at z -1, 9 units from the camera at
  // -10.
  EXPECT_NEAR(hit.distance, 9, 1e-4);
  box->SetActive(false);
  hit = Module().GetHitObj(camera);
  ASSERT_NE(hit.collider, nullptr);
  EXPECT_EQ(hit.transform(), ball->transform());
  // The ball's centre is at z 5 with radius 3, so its near side is at 2. It is reached only once
  // the box is inactive.
  EXPECT_NEAR(hit.point.z, 2, 1e-4);

  GameObject* flat = GameObject::Create("Flat");
  // At y 0 the triangle spans 0.5 to each side of its own centre, so moved by 0.2 it still covers
  // the pointer's world point at the origin. Moved by 5 it does not.
  flat->transform()->SetPosition({0.2f, 0, 0});
  auto* polygon = flat->AddComponent<platform::PolygonCollider2D>();
  polygon->points = {{-1, -1}, {1, -1}, {0, 1}};
  EXPECT_EQ(Module().GetHitObj2D(camera).collider, polygon);
  flat->transform()->SetPosition({5, 0, 0});
  EXPECT_EQ(Module().GetHitObj2D(camera).collider, nullptr);
  platform::Input::Reset();
}

TEST_F(CameraModuleTest, ShakeCurvesSumPositionAxesInsideTheirTime) {
  auto keys = [](std::initializer_list<std::pair<float, float>> points) {
    auto curve = std::make_shared<CameraPosCurveVo>();
    // The two zeros are the tangents. Flat ones make the curve ease between keys, passing halfway
    // in value at half the time.
    for (auto [time, value] : points) curve->keys.push_back(std::make_shared<CameraKeyframeVo>(CameraKeyframeVo{time, value, 0, 0}));
    return curve;
  };
  auto shake = std::make_shared<CameraShakeVo>();
  shake->delayTime = 1;
  shake->durationTime = 2;
  auto position = std::make_shared<CurveVo>();
  position->scaleValue = 2;
  position->aniCurvePosX = keys({{0, 0}, {2, 1}});
  position->aniCurvePosZ = keys({{0, 3}});
  auto rotation = std::make_shared<CurveVo>();
  // The scale of 100 would show at once in the y offset if a rotation curve were added to the
  // position.
  rotation->option = CurveOption::Rotation;
  rotation->scaleValue = 100;
  rotation->aniCurvePosY = keys({{0, 1}});
  shake->curveList = {position, rotation};
  EXPECT_FALSE(position->AniCurveY().has_value()) << "no key list, no curve";

  struct Case {
    const char* name;
    double now;
    Vector3 offset;
    bool isOver;
  };
  // The shake starts at 10, so with delay 1 and duration 2 it plays from 11 to 13. At 12 the x
  // curve is at its time 1, halfway between values 0 and 1, and 0.5 times scale 2 gives 1. The
  // single z key holds 3 throughout, giving 6.
  const Case cases[] = {
      {"before the delay", 10.5, {}, false},
      {"at the delay", 11, {0, 0, 6}, false},
      {"inside: Hermite with flat tangents, times the scale", 12, {2 * 0.5f, 0, 6}, false},
      {"at the inclusive end", 13, {2, 0, 6}, false},
      {"after", 13.01, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetEngineTime(c.now);
    const CurveValue value = CurveTools::GetCurveValue(shake, 10);
    EXPECT_TRUE(platform::Approximately(value.offset, c.offset, 1e-4f));
    EXPECT_EQ(value.isOver, c.isOver);
  }
  // No shake counts as not over, with no error raised.
  EXPECT_FALSE(CurveTools::GetCurveValue(nullptr, 0).isOver);

  // A second shake while one is stored is ignored.
  Module().OnShake(shake, nullptr);
  Module().OnShake(std::make_shared<CameraShakeVo>(), nullptr);
  EXPECT_TRUE(Module().HasShake());
}

}  // namespace
}  // namespace kova
