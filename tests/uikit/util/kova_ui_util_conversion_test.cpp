/*
 * Converts screen points to local and world points, applies matrices and asks for rect overlaps
 * through KovaUIUtil, once in a camera canvas and once in overlay space. SetUp builds the camera,
 * the canvas and the two overlay rects. PressAt then makes pointer records that lead to a camera
 * or to none, depending on the ray caster that took the press. The static UIRoot::rootCamera is
 * state shared with the code under test: the screen-to-local test switches it per case, and
 * TearDown clears it.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/render.h"
#include "platform/ui.h"
#include "tests/uikit/support/toolkit_fixture.h"
#include "uikit/root/ui_root.h"
#include "uikit/util/kova_ui_util.h"

namespace kova {
namespace {

using platform::Camera;
using platform::Canvas;
using platform::GameObject;
using platform::PointerEventData;
using platform::RectTransform;
using platform::Vector2;
using platform::Vector3;

// A screen-space-camera canvas drawn by a perspective camera at the origin (1334 x 750 units,
// one unit a pixel, its centre at the screen's centre), and plain rects in overlay space, where
// world units are screen pixels.
class ConversionTest : public testing::ToolkitFixture {
 protected:
  void SetUp() override {
    ToolkitFixture::SetUp();
    camera = GameObject::Create("UICamera")->AddComponent<Camera>();
    canvas = MakeCanvas("CameraCanvas");
    canvas->SetRenderMode(platform::RenderMode::ScreenSpaceCamera);
    canvas->SetWorldCamera(camera);
    canvasRect = canvas->GetComponent<RectTransform>();
    // 200 x 100 around (100, 100) on the screen.
    overlayRect = MakeRect("overlay", nullptr, {200, 100});
    overlayRect->SetPosition({100, 100, 0});
    // Turned edge-on to the overlay's rays: no screen point reaches its plane.
    edgeOn = MakeRect("edgeOn", nullptr, {200, 100});
    edgeOn->SetLocalEulerAngles({0, 90, 0});
    // No test here steps a frame, so the canvases are brought up to date now, before a test reads
    // canvasRect.
    Canvas::ForceUpdateCanvases();
  }
  void TearDown() override {
    // The root camera is static and outlives the fixture. Left set, it would still point to this
    // test's camera when the next test runs.
    UIRoot::rootCamera = nullptr;
    ToolkitFixture::TearDown();
  }

  // A pointer record whose press went to `pressed` through the ray caster of `canvas`, or
  // through none (an overlay press) when `pressCanvas` is null.
  PointerEventData PressAt(Vector2 position, Canvas* pressCanvas) {
    PointerEventData data(eventSystem());
    data.SetPosition(position);
    // Without a canvas the press raycast keeps its default value, so the record names no ray
    // caster from which a camera could be taken.
    if (pressCanvas != nullptr) {
      platform::RaycastResult hit;
      hit.gameObject = pressCanvas->gameObject();
      hit.module = pressCanvas->GetComponent<platform::GraphicRaycaster>();
      data.SetPointerPressRaycast(hit);
    }
    return data;
  }

  Camera* camera = nullptr;
  Canvas* canvas = nullptr;
  RectTransform* canvasRect = nullptr;
  RectTransform* overlayRect = nullptr;
  RectTransform* edgeOn = nullptr;
};

TEST_F(ConversionTest, ScreenToLocalUsesThePressCameraOrTheRootCamera) {
  struct Case {
    const char* name;
    RectTransform* target;
    // Chooses the camera for both overloads: the canvas that took the press for the event form,
    // the root camera for the point form.
    bool throughCamera;
    Vector2 screen;
    Vector2 local;
  };
  // Local points count from the rect's centre. On the canvas, (767, 425) less the screen centre
  // (667, 375) gives (100, 50); on the overlay rect, (150, 120) less (100, 100) gives (50, 20). A
  // point outside the rect is not clamped, and a ray that misses the plane gives zero.
  const Case cases[] = {
      {"camera canvas, centre", canvasRect, true, {667, 375}, {0, 0}},
      {"camera canvas, off centre", canvasRect, true, {767, 425}, {100, 50}},
      {"overlay rect", overlayRect, false, {150, 120}, {50, 20}},
      {"overlay rect, outside it", overlayRect, false, {400, -30}, {300, -130}},
      {"edge-on rect: no projection", edgeOn, false, {150, 120}, {0, 0}},
  };
  for (const Case& c : cases) {
    const Vector2 byEvent = KovaUIUtil::ScreenToLocal(c.target, PressAt(c.screen, c.throughCamera ? canvas : nullptr));
    EXPECT_NEAR(byEvent.x, c.local.x, 0.01) << c.name;
    EXPECT_NEAR(byEvent.y, c.local.y, 0.01) << c.name;

    // The point overload gets no event, so the root camera stands in for the press camera; null
    // means overlay space.
    UIRoot::rootCamera = c.throughCamera ? camera : nullptr;
    const Vector2 byPoint = KovaUIUtil::ScreenToLocal(c.target, c.screen);
    EXPECT_NEAR(byPoint.x, c.local.x, 0.01) << c.name;
    EXPECT_NEAR(byPoint.y, c.local.y, 0.01) << c.name;
  }
}

TEST_F(ConversionTest, ScreenToWorldMeetsTheRectsPlane) {
  const Vector3 onCanvas = KovaUIUtil::ScreenToWorld(canvasRect, PressAt({767, 425}, canvas));
  // The pressed point lies 100 right of and 50 above the screen centre, so it must match that
  // local point carried into the world.
  const Vector3 expected = canvasRect->TransformPoint({100, 50, 0});
  EXPECT_NEAR(onCanvas.x, expected.x, 1e-3);
  EXPECT_NEAR(onCanvas.y, expected.y, 1e-3);
  EXPECT_NEAR(onCanvas.z, expected.z, 1e-3);
  // The camera stands at the origin, so the depth of the canvas plane is its plane distance.
  EXPECT_NEAR(onCanvas.z, canvas->planeDistance(), 1e-3);

  const Vector3 overlay = KovaUIUtil::ScreenToWorld(overlayRect, PressAt({150, 120}, nullptr));
  // Overlay world units are pixels, so the point comes back unchanged and can be compared exactly.
  // The edge-on rect gives the zero vector, as in the local conversion.
  EXPECT_EQ(overlay, Vector3(150, 120, 0));
  EXPECT_EQ(KovaUIUtil::ScreenToWorld(edgeOn, PressAt({150, 120}, nullptr)), Vector3(0, 0, 0));
}

TEST_F(ConversionTest, MultiplyPoint3x4TakesTheAffinePartOnly) {
  struct Case {
    const char* name;
    platform::Matrix4x4 mat;
    Vector3 pos, expected;
  };
  platform::Matrix4x4 projecting;  // identity with a projection row that MultiplyPoint would divide by
  // The first index is the column, so these two entries make w equal to z. A divide by w would
  // turn (1, 2, 3) into (1/3, 2/3, 1).
  projecting.m[2][3] = 1;
  projecting.m[3][3] = 0;
  // The second case scales (1, 0, 0) to (2, 0, 0), turns it a quarter to (0, 2, 0), then moves it
  // by (1, 2, 3) to (1, 4, 3). Another order of the steps would give another point.
  const Case cases[] = {
      {"identity", platform::Matrix4x4::Identity(), {1, 2, 3}, {1, 2, 3}},
      {"translate, turn and scale",
       platform::Matrix4x4::TRS({1, 2, 3}, platform::Quaternion::Euler({0, 0, 90}), {2, 2, 2}),
       {1, 0, 0},
       {1, 4, 3}},
      {"projection row ignored", projecting, {1, 2, 3}, {1, 2, 3}},
  };
  for (const Case& c : cases) {
    const Vector3 out = KovaUIUtil::MultiplyPoint3x4(c.mat, c.pos);
    EXPECT_NEAR(out.x, c.expected.x, 1e-4) << c.name;
    EXPECT_NEAR(out.y, c.expected.y, 1e-4) << c.name;
    EXPECT_NEAR(out.z, c.expected.z, 1e-4) << c.name;
  }
}

TEST_F(ConversionTest, IsRectOverlapsAsksWhetherASmallCornerIsInsideTheBigRect) {
  struct Case {
    const char* name;
    bool onCameraCanvas;
    Vector2 smallCentre;
    float smallSize;
    bool overlaps;
  };
  // The big rect: 200 x 200 around the centre of its space.
  const Case cases[] = {
      {"disjoint", false, {500, 500}, 50, false},
      {"one corner inside", false, {120, 120}, 60, true},
      {"small inside big", false, {10, 10}, 20, true},
      {"big wholly inside small", false, {0, 0}, 400, false},
      {"corners only on the excluded right edge", false, {125, 0}, 50, false},
      {"camera canvas, one corner inside", true, {120, 120}, 60, true},
      {"camera canvas, disjoint", true, {300, 300}, 50, false},
  };
  for (const Case& c : cases) {
    // Without a parent the rects sit around the world origin, with a null camera to match;
    // otherwise both lie in the canvas and are seen through its camera.
    platform::Transform* space = c.onCameraCanvas ? canvasRect : nullptr;
    RectTransform* big = MakeRect("big", space, {200, 200});
    RectTransform* small = MakeRect("small", space, {c.smallSize, c.smallSize});
    small->SetAnchoredPosition(c.smallCentre);
    Camera* uiCamera = c.onCameraCanvas ? camera : nullptr;
    EXPECT_EQ(KovaUIUtil::IsRectOverlaps(uiCamera, big, small), c.overlaps) << c.name;
    platform::Object::DestroyImmediate(big->gameObject());
    platform::Object::DestroyImmediate(small->gameObject());
  }
}

}  // namespace
}  // namespace kova
