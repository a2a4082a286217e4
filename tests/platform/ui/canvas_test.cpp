/*
 * Checks how canvases get their scale, size, place and sorting, and how points convert between
 * screen, world and rect. The scaler tests compare a design size of 1334 x 750 with several
 * screens, and the conversion tests reuse that scale to predict pixels. Overlay canvases are
 * queried with a null camera, camera canvases with their own. The last tests follow state down the
 * hierarchy: a nested canvas takes its sorting from its root, and a canvas group's changes are
 * announced to the objects below it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/platform/ui/ui_fixture.h"

namespace kova::platform {
namespace {

using testing::Near;
using testing::NotificationCounter;
using testing::Text;

class CanvasTest : public testing::UiFixture {
 protected:
  // The root "UIRoot" canvas of the client: scaled to the 1334 x 750 design size.
  CanvasScaler* MakeScaledRoot(float match) {
    // The canvas must exist before the scaler, which sets its scale factor. The match value weighs
    // the two screen ratios: 0 follows the width, 1 the height, and values between blend them.
    Canvas* canvas = MakeCanvas("UIRoot");
    auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
    scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({1334, 750});
    scaler->SetMatchWidthOrHeight(match);
    return scaler;
  }
  // Gives null when the object has a plain transform, so callers pass components that sit on a
  // rect transform.
  static RectTransform* RectOf(Component* c) { return dynamic_cast<RectTransform*>(c->transform()); }
};

TEST_F(CanvasTest, ScalerMatchesWidthOrHeightAtDesignSizeAndWiderScreens) {
  struct Case {
    int width, height;
    float match;
    float scale;
    Vector2 canvasSize;
  };
  // Matching the height on 2340 x 1080 gives 1080 / 750 = 1.44 and a canvas 2340 / 1.44 = 1625
  // wide. Matching the width gives 2340 / 1334, about 1.754, and a height of about 615.7. At 0.5
  // the scale is the geometric mean of the ratios: for 2000 x 1000 that is the root of 1.4993 *
  // 1.3333, about 1.414. When both ratios agree, as at 2668 x 1500, the match value makes no
  // difference.
  const Case cases[] = {
      {1334, 750, 0, 1, {1334, 750}},
      {1334, 750, 1, 1, {1334, 750}},
      {2340, 1080, 1, 1.44f, {1625, 750}},
      {2340, 1080, 0, 2340.0f / 1334, {1334, 1080 * 1334.0f / 2340}},
      {2668, 1500, 0.5f, 2, {1334, 750}},
      {2000, 1000, 0.5f, std::sqrt((2000.0f / 1334) * (1000.0f / 750)), {2000 / std::sqrt((2000.0f / 1334) * (1000.0f / 750)), 1000 / std::sqrt((2000.0f / 1334) * (1000.0f / 750))}},
  };
  for (const Case& c : cases) {
    // Set before the canvas is made. The checks follow without a stepped frame, so scale and rect
    // must be right as soon as the scaler is set up.
    Screen::SetSize(c.width, c.height);
    CanvasScaler* scaler = MakeScaledRoot(c.match);
    Canvas* canvas = scaler->GetComponent<Canvas>();
    RectTransform* rect = RectOf(canvas);
    const std::string what = fmt::format("{} x {} match {}", c.width, c.height, c.match);
    EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f) << what;
    EXPECT_TRUE(Near(rect->rect().size(), c.canvasSize, 0.05f)) << what << ": " << Text(rect->rect().size());
    EXPECT_TRUE(Approximately(rect->position(), {c.width / 2.0f, c.height / 2.0f, 0}, 1e-3f)) << what;
    EXPECT_NEAR(rect->localScale().x, c.scale, 1e-4f) << what;
    // Destroyed at once rather than at the end of a frame, since this loop steps none and the next
    // case makes another "UIRoot".
    Object::DestroyImmediate(canvas->gameObject());
  }

  Screen::SetSize(2340, 1080);
  CanvasScaler* scaler = MakeScaledRoot(0.3f);
  Canvas* canvas = scaler->GetComponent<Canvas>();
  // Expand takes the smaller of the two ratios, 1.44 against 1.754, and Shrink the larger. The
  // match of 0.3 has no say in either.
  scaler->SetScreenMatchMode(CanvasScaler::ScreenMatchMode::Expand);
  EXPECT_NEAR(canvas->scaleFactor(), 1.44f, 1e-4f) << "the whole design size stays visible";
  scaler->SetScreenMatchMode(CanvasScaler::ScreenMatchMode::Shrink);
  EXPECT_NEAR(canvas->scaleFactor(), 2340.0f / 1334, 1e-4f);
  scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ConstantPixelSize);
  scaler->SetScaleFactor(2);
  // Constant pixel size ignores the design size: 2340 / 2 by 1080 / 2.
  EXPECT_TRUE(Near(RectOf(canvas)->rect().size(), {1170, 540}));
  scaler->SetEnabled(false);
  EXPECT_EQ(canvas->scaleFactor(), 1) << "a disabled scaler leaves the canvas at 1";
}

TEST_F(CanvasTest, RootCanvasFollowsAScreenChangeInTheNextFrame) {
  CanvasScaler* scaler = MakeScaledRoot(1);
  RectTransform* root = RectOf(scaler);
  RectTransform* panel = MakeRect("Panel", root);
  panel->SetAnchorMin({0, 0});
  panel->SetAnchorMax({1, 1});
  panel->SetSizeDelta({0, 0});
  // Added after the panel is laid out, so the setup above is not counted.
  auto* counter = panel->gameObject()->AddComponent<NotificationCounter>();

  Screen::SetSize(2340, 1080);
  StepFrames(1);
  EXPECT_TRUE(Near(panel->rect().size(), {1625, 750}, 0.05f)) << Text(panel->rect().size());
  // The new screen changes both the root's scale and its size, yet the panel hears of it once.
  EXPECT_EQ(counter->dimensions, 1);
  // The stretched panel's world corners are the screen's corners.
  const auto corners = panel->GetWorldCorners();
  EXPECT_TRUE(Approximately(corners[0], {0, 0, 0}, 1e-2f)) << Text(corners[0]);
  EXPECT_TRUE(Approximately(corners[2], {2340, 1080, 0}, 1e-2f)) << Text(corners[2]);

  StepFrames(2);
  EXPECT_EQ(counter->dimensions, 1) << "no change, no notification";
  // Writes to a root canvas's rect do not stick.
  root->SetSizeDelta({10, 10});
  StepFrames(1);
  EXPECT_TRUE(Near(root->rect().size(), {1625, 750}, 0.05f));
}

TEST_F(CanvasTest, CameraCanvasStandsInFrontOfItsOrthographicCamera) {
  Screen::SetSize(2340, 1080);
  CanvasScaler* scaler = MakeScaledRoot(1);
  Canvas* canvas = scaler->GetComponent<Canvas>();
  GameObject* eye = GameObject::Create("Camera");
  eye->transform()->SetPosition({10, 20, -50});
  auto* camera = eye->AddComponent<Camera>();
  camera->SetOrthographic(true);
  // Half the height of the view in world units, so the screen is 2 units high.
  camera->SetOrthographicSize(1);
  canvas->SetRenderMode(RenderMode::ScreenSpaceCamera);
  canvas->SetWorldCamera(camera);
  RectTransform* root = RectOf(canvas);

  // One design unit is 2 / 750 world units when the height is matched.
  EXPECT_NEAR(root->localScale().x, 2.0f / 750, 1e-6f);
  // The canvas stands 100 units in front of the camera along z, from -50 to 50, and takes its x
  // and y.
  EXPECT_TRUE(Approximately(root->position(), {10, 20, 50}, 1e-4f)) << Text(root->position());

  RectTransform* button = MakeRect("Button", root);
  button->SetAnchoredPosition({100, 50});
  button->SetSizeDelta({200, 100});
  const Vector2 centre = RectTransformUtility::WorldToScreenPoint(camera, button->position());
  // Design units become pixels at 1.44 from the screen's centre: (1170 + 144, 540 + 72).
  EXPECT_TRUE(Near(centre, {1170 + 100 * 1.44f, 540 + 50 * 1.44f}, 1e-2f)) << Text(centre);
  Vector2 local;
  // The offset goes back through the same scale: -72 / 1.44 = -50 and 36 / 1.44 = 25.
  ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*button, centre + Vector2{-72, 36}, camera, local));
  EXPECT_TRUE(Near(local, {-50, 25}, 1e-2f)) << Text(local);
  // The button's half size is 144 x 72 pixels, so this point is one pixel inside the left and top
  // edges and the next one pixel past the right edge.
  EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(*button, centre + Vector2{-143, 71}, camera));
  EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(*button, centre + Vector2{145, 0}, camera));
}

TEST_F(CanvasTest, OverlayConversionsAndEdges) {
  Canvas* canvas = MakeCanvas();
  RectTransform* rect = MakeRect("Rect", RectOf(canvas));
  rect->SetSizeDelta({100, 40});
  // Around the screen's centre (667, 375): x from 617 to 717, y from 355 to 395.
  struct Case {
    Vector2 screen;
    bool inside;
  };
  const Case cases[] = {
      {{667, 375}, true}, {{617, 355}, true} /* left and bottom edges are in */,
      {{717, 375}, false} /* right edge out */, {{667, 395}, false} /* top edge out */, {{616.9f, 375}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RectTransformUtility::RectangleContainsScreenPoint(*rect, c.screen, nullptr), c.inside) << Text(c.screen);
  }
  // Turned a quarter about z it stands upright: 40 wide, 100 high.
  rect->SetLocalEulerAngles({0, 0, 90});
  // The half extents are now 20 and 50, so 19 across and 49 up is inside while 21 across is out.
  EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(*rect, {667 + 19, 375 + 49}, nullptr));
  EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(*rect, {667 + 21, 375}, nullptr));
  Vector2 local;
  ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*rect, {667, 395}, nullptr, local));
  // The rect's own x axis now points up the screen, so 20 pixels above the centre is local x 20.
  EXPECT_TRUE(Near(local, {20, 0})) << Text(local);
  // Without a camera world and screen coordinates are the same, and z is dropped.
  EXPECT_TRUE(Near(RectTransformUtility::WorldToScreenPoint(nullptr, {3, 4, 5}), {3, 4}));

  // A rect seen edge-on has no point under the screen point.
  rect->SetLocalEulerAngles({0, 90, 0});
  Vector3 world;
  // The line through the screen point runs parallel to the rect's plane, so there is no crossing
  // to report.
  EXPECT_FALSE(RectTransformUtility::ScreenPointToWorldPointInRectangle(*rect, {667, 375}, nullptr, world));
}

TEST_F(CanvasTest, PerspectiveCameraRoundTrip) {
  GameObject* eye = GameObject::Create("Camera");
  auto* camera = eye->AddComponent<Camera>();
  eye->transform()->SetPosition({0, 0, -10});
  eye->transform()->SetEulerAngles({0, 20, 0});
  const Vector3 world = {1, 2, 5};
  const Vector3 screen = camera->WorldToScreenPoint(world);
  // The z of the screen point carries the depth; without it the pixel alone would stand for a
  // whole line of world points.
  EXPECT_TRUE(Approximately(camera->ScreenToWorldPoint(screen), world, 1e-3f));
  const Ray ray = camera->ScreenPointToRay({screen.x, screen.y});
  const Vector3 along = world - ray.origin;
  // Two unit vectors have a dot product of 1 when they point the same way, so the ray through the
  // pixel must lead to the original point.
  EXPECT_NEAR(Vector3::Dot(along.Normalized(), ray.direction), 1, 1e-5f);
  // A point straight ahead of the turned camera lands on the middle column, 1334 / 2 = 667.
  EXPECT_NEAR(camera->WorldToScreenPoint(eye->transform()->position() + eye->transform()->rotation() * Vector3{0, 0, 3}).x,
              667, 1e-2f);
}

TEST_F(CanvasTest, SortingOfNestedCanvases) {
  Canvas* root = MakeCanvas("Root");
  root->SetSortingOrder(5);
  Canvas* nested = MakeRect("Nested", root->transform())->gameObject()->AddComponent<Canvas>();
  nested->SetSortingOrder(40);
  nested->SetSortingLayerName("Top");
  EXPECT_FALSE(nested->isRootCanvas());
  EXPECT_EQ(nested->rootCanvas(), root);
  // The nested canvas keeps its own order and layer but reports its root's until sorting is
  // overridden; the stored 40 and "Top" come back below without being set again.
  EXPECT_EQ(nested->sortingOrder(), 5) << "drawn with its root";
  EXPECT_EQ(nested->sortingLayerName(), "Default");

  nested->SetOverrideSorting(true);
  EXPECT_EQ(nested->sortingOrder(), 40);
  EXPECT_EQ(nested->sortingLayerName(), "Top");
  EXPECT_EQ(nested->sortingLayerID(), SortingLayer::NameToID("Top"));
  EXPECT_EQ(SortingLayer::GetLayerValueFromID(nested->sortingLayerID()), 1);

  nested->SetSortingOrder(100000);
  // The order is capped at 32767, the largest signed 16-bit value.
  EXPECT_EQ(nested->sortingOrder(), 32767);
  // Cleared first so that the count below covers just the unknown layer name, which leaves the
  // layer as it was.
  Console::ClearRecent();
  nested->SetSortingLayerName("Nowhere");
  EXPECT_EQ(nested->sortingLayerName(), "Top");
  EXPECT_EQ(CountLines(LogType::Warning), 1);

  root->SetEnabled(false);
  EXPECT_TRUE(nested->isRootCanvas()) << "no enabled canvas above";
  root->SetEnabled(true);
  // Enabling the canvas above puts the nested one back under it, and the scale factor is the
  // root's again.
  EXPECT_EQ(nested->rootCanvas(), root);
  EXPECT_EQ(nested->scaleFactor(), root->scaleFactor());
}

TEST_F(CanvasTest, CanvasGroupChangesReachTheSubtree) {
  RectTransform* top = MakeRect("Top");
  auto* group = top->gameObject()->AddComponent<CanvasGroup>();
  RectTransform* child = MakeRect("Child", top);
  auto* onTop = top->gameObject()->AddComponent<NotificationCounter>();
  auto* onChild = child->gameObject()->AddComponent<NotificationCounter>();
  auto* outside = MakeRect("Outside")->gameObject()->AddComponent<NotificationCounter>();

  group->SetAlpha(0.5f);
  group->SetAlpha(0.5f);
  group->SetBlocksRaycasts(false);
  // Three writes give two notifications: repeating the same alpha is silent, and the raycast flag
  // counts as the second change.
  EXPECT_EQ(onTop->groups, 2);
  EXPECT_EQ(onChild->groups, 2);
  EXPECT_EQ(outside->groups, 0);

  group->SetEnabled(false);
  // Switching the group off or on is a change in itself, because its settings stop or start
  // applying to the subtree.
  EXPECT_EQ(onChild->groups, 3);
  group->SetInteractable(false);
  EXPECT_EQ(onChild->groups, 3) << "a disabled group counts for nothing";
  group->SetEnabled(true);
  EXPECT_EQ(onChild->groups, 4);

  group->SetAlpha(3);
  // Alpha is clamped to the range 0 to 1, so 3 becomes 1.
  EXPECT_EQ(group->alpha(), 1);
  Console::ClearRecent();
  group->SetAlpha(std::numeric_limits<float>::quiet_NaN());
  // NaN is refused with a warning and the previous alpha stays.
  EXPECT_EQ(group->alpha(), 1);
  EXPECT_EQ(CountLines(LogType::Warning), 1);
}

}  // namespace
}  // namespace kova::platform
