// The model view on a real camera and render texture: set-up around the sample's model template
// "Pre_512001" (a cube, packed and loaded as the client loads it), the cube drawn into the texture, drags turning the model without moving the image,
// the model put back on disable, and cameras handed from one view to the next through the pool.
#include "uikit/graphics/c_render_texture.h"

#include <gtest/gtest.h>

#include "platform/bundles.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "tests/platform/render/golden_image.h"
#include "tests/uikit/support/toolkit_fixture.h"
#include "uikit/drag/c_drag.h"

namespace kova {
namespace {

using platform::GameObject;
using platform::Vector3;

// Provides a canvas for the views and a stage that holds the model, so a test can see the model
// leave its parent and return. No test hands the model to a view: an enabled view finds it, hangs
// it under a camera and draws it into a render texture, and disabling undoes this. Cameras go
// through a static pool shared by the views, so the order in which views are enabled and disabled
// decides which camera each one gets.
class CRenderTextureTest : public testing::ToolkitFixture {
 protected:
  void SetUp() override {
    ToolkitFixture::SetUp();
    canvas = MakeCanvas();
    stage = GameObject::Create("Stage");
    model = LoadModel(stage->transform());
    ASSERT_NE(model, nullptr);
    // A position unlike both zero and the one the view sets, so a model that was not properly put
    // back shows up.
    model->transform()->SetLocalPosition({5, 6, 7});
  }
  // The sample's model bundle, packed and loaded, and its template made under `parent`.
  GameObject* LoadModel(platform::Transform* parent) {
    // Packs into a temporary folder owned by the fixture, then loads the bundle from there. A
    // failed load returns null, which the ASSERT in SetUp turns into a clear failure.
    platform::BundlePacker::Pack("sample/bundles/Model", packed.Path());
    const std::string file = (packed.Path() / platform::BundlePacker::BundleFileName(CRenderTexture::kModelName)).string();
    platform::AssetBundle* bundle = platform::AssetBundle::LoadFromFile(file);
    if (bundle == nullptr) return nullptr;
    auto* modelTemplate = bundle->LoadAsset<platform::Template>(CRenderTexture::kModelName);
    if (modelTemplate == nullptr) return nullptr;
    GameObject* made = platform::Instantiate(*modelTemplate, parent);
    made->SetName(CRenderTexture::kModelName);
    return made;
  }
  CRenderTexture* MakeView(const std::string& name = "ModelView") {
    return MakeWidget<CRenderTexture>(name, canvas->transform(), {100, 100});
  }

  platform::testing::TempFolder packed;
  platform::Canvas* canvas = nullptr;
  GameObject* stage = nullptr;
  GameObject* model = nullptr;
};

TEST_F(CRenderTextureTest, AnEnabledViewShowsTheModelThroughItsCamera) {
  CRenderTexture* view = MakeView();
  platform::Camera* camera = view->RenderCamera();
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(view->Target(), model);
  EXPECT_EQ(model->transform()->parent(), camera->transform());
  EXPECT_EQ(model->transform()->localPosition(), (Vector3{0, -1, 0}));
  EXPECT_TRUE(camera->orthographic());
  // The model sits at the camera's own depth, so the near plane has to lie behind the camera. With
  // a positive near distance the half of the cube behind the camera would be cut away.
  EXPECT_FLOAT_EQ(camera->nearClipPlane(), -10);
  EXPECT_EQ(camera->gameObject()->name(), "RenderCamera");
  auto* texture = dynamic_cast<platform::RenderTexture*>(view->texture());
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(camera->targetTexture(), texture);
  EXPECT_EQ(texture->width(), 512);
  EXPECT_EQ(texture->height(), 256);
  // The widget was made 100 by 100, so these sizes show that the view resizes itself to its
  // texture.
  EXPECT_EQ(view->rectTransform()->rect().width, 512);
  EXPECT_EQ(view->rectTransform()->rect().height, 256);

  // The camera draws during a frame, so the pixels are read after one has run. Pixel rows count
  // upwards from the bottom, which is why the cube is at y 10 and the clear colour at y 250.
  StepFrames(1);
  // The cube (side 1, one unit below the camera) fills the bottom of the view's middle.
  const auto& frame = texture->frame();
  EXPECT_GT(frame.Pixel(256, 10).a, 0);
  EXPECT_EQ(frame.Pixel(256, 250).a, 0);  // above it the clear colour
  EXPECT_EQ(frame.Pixel(5, 128).a, 0);
}

TEST_F(CRenderTextureTest, TheCubeInTheViewMatchesItsGoldenPicture) {
  CRenderTexture* view = MakeView();
  StepFrames(1);
  auto* texture = dynamic_cast<platform::RenderTexture*>(view->texture());
  ASSERT_NE(texture, nullptr);
  EXPECT_TRUE(platform::testing::MatchesGolden(texture->frame(), "model_view_cube", "tests/uikit/graphics/golden"));
}

TEST_F(CRenderTextureTest, DraggingTurnsTheModelAndLeavesTheImage) {
  CRenderTexture* view = MakeView();
  StepFrames(1);  // Start adds the drag
  auto* drag = view->GetComponent<CDrag>();
  ASSERT_NE(drag, nullptr);
  // In mode None the drag moves nothing itself, so the image stays while the view uses the
  // movement to turn the model.
  EXPECT_EQ(drag->mode, CDrag::DragMode::None);
  const auto before = view->rectTransform()->anchoredPosition();
  platform::PointerEventData e(platform::EventSystem::current());
  e.SetDelta({100, 0});
  drag->OnDrag(e);
  const Vector3 euler = model->transform()->localRotation().EulerAngles();
  // A delta of 100 turns the model by -50 degrees, half a degree per unit, and Euler angles report
  // that as 360 - 50 = 310.
  EXPECT_NEAR(euler.y, 310, 1e-2);  // -50 degrees about y
  EXPECT_EQ(view->rectTransform()->anchoredPosition(), before);
}

TEST_F(CRenderTextureTest, ATemplatesOwnDragKeepsItsMode) {
  auto* rect = MakeRect("Authored", canvas->transform());
  // Kept inactive until both components are there, so the view finds an existing CDrag when it
  // starts. The mode None is for a drag the view adds itself.
  rect->gameObject()->SetActive(false);
  rect->gameObject()->AddComponent<CDrag>()->mode = CDrag::DragMode::Clone;
  rect->gameObject()->AddComponent<CRenderTexture>();
  rect->gameObject()->SetActive(true);
  StepFrames(1);
  EXPECT_EQ(rect->gameObject()->GetComponent<CDrag>()->mode, CDrag::DragMode::Clone);
}

TEST_F(CRenderTextureTest, DisablingPutsTheModelBackAndPoolsTheCameraOnce) {
  CRenderTexture* view = MakeView();
  platform::Camera* camera = view->RenderCamera();
  view->SetEnabled(false);
  EXPECT_EQ(model->transform()->parent(), stage->transform());
  EXPECT_EQ(model->transform()->localPosition(), (Vector3{5, 6, 7}));
  EXPECT_FALSE(camera->gameObject()->activeSelf());
  EXPECT_EQ(camera->targetTexture(), nullptr);
  EXPECT_EQ(view->texture(), nullptr);
  view->Dispose();  // a second dispose lends nothing again
  // SetEnabled(false) has already given the camera back, so the extra Dispose must not add it
  // again. Two entries would later hand one camera to two views.
  EXPECT_EQ(CRenderTexture::PooledCameras(), (std::vector<platform::Camera*>{camera}));

  view->SetEnabled(true);  // the model is found again, through the kept target
  EXPECT_EQ(view->RenderCamera(), camera);
  EXPECT_EQ(model->transform()->parent(), camera->transform());
  view->SetEnabled(false);
  // A second round shows that the model's original parent is remembered afresh each time the view
  // takes it.
  EXPECT_EQ(model->transform()->parent(), stage->transform());
}

TEST_F(CRenderTextureTest, AModelWhoseParentIsGoneStaysInactive) {
  CRenderTexture* view = MakeView();
  platform::Transform* formerParent = stage->transform();
  ASSERT_EQ(view->Target(), model);
  // The model hangs under the camera at this point, so destroying the stage does not take it
  // along. Destroying at once makes sure the parent is gone before the view tries to return the
  // model.
  platform::Object::DestroyImmediate(formerParent->gameObject());
  view->SetEnabled(false);
  EXPECT_EQ(model->transform()->parent(), nullptr);
  EXPECT_FALSE(model->activeSelf());
}

TEST_F(CRenderTextureTest, TheNextViewTakesTheCameraTheFirstGaveBack) {
  CRenderTexture* first = MakeView("First");
  CRenderTexture* second = MakeView("Second");
  platform::Camera* firstCamera = first->RenderCamera();
  // Both views are enabled together, so the pool has nothing to offer the second and it needs a
  // camera of its own.
  EXPECT_NE(second->RenderCamera(), firstCamera);
  first->SetEnabled(false);
  CRenderTexture* third = MakeView("Third");
  EXPECT_EQ(third->RenderCamera(), firstCamera);
  // Taking a camera removes it from the pool, so it cannot be lent twice.
  EXPECT_TRUE(CRenderTexture::PooledCameras().empty());
}

TEST_F(CRenderTextureTest, WithoutAModelTheClearedTextureShows) {
  platform::Object::DestroyImmediate(model);
  CRenderTexture* view = MakeView();
  EXPECT_EQ(view->Target(), nullptr);
  ASSERT_NE(view->texture(), nullptr);
  StepFrames(2);
  platform::PointerEventData e(platform::EventSystem::current());
  e.SetDelta({30, 0});
  // A drag without a model must pass without effect, since there is nothing to turn. The pixel
  // checked next is the one the cube covers when a model is present.
  view->OnDrag(e);
  auto* texture = dynamic_cast<platform::RenderTexture*>(view->texture());
  EXPECT_EQ(texture->frame().Pixel(256, 10).a, 0);
}

}  // namespace
}  // namespace kova
