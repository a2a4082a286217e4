/*
 * Checks how a rect's place and size follow from its anchors, pivot, size delta and anchored
 * position, and how other setters (offsets, size with current anchors, local and world position,
 * re-parenting) write back to those same values. The tests build small trees through the fixture,
 * write through one setter and read through other getters, so the expected numbers can be worked
 * out by hand from the parent's rect. Several start from the centred 400 x 300 parent, whose edges
 * lie at x -200 and 200 and y -150 and 150. Others cover size notifications, rejected non-finite
 * input and bounds over a subtree.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/platform/ui/ui_fixture.h"

namespace kova::platform {
namespace {

using testing::Near;
using testing::NearRect;
using testing::XY;
using testing::NotificationCounter;
using testing::Text;

class RectTransformTest : public testing::UiFixture {
 protected:
  // A 400 x 300 rect at the origin with its pivot in the middle: (-200, -150, 400, 300).
  RectTransform* MakeParent() {
    RectTransform* parent = MakeRect("Parent");
    parent->SetSizeDelta({400, 300});
    return parent;
  }
};

// Goes both ways through the rect math: from size delta and anchored position to the rect, local
// position and offsets, then from the offsets back to the first two.
TEST_F(RectTransformTest, RectMathForFixedAndStretchedAnchors) {
  struct Case {
    const char* what;
    Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    Rect rect;
    Vector2 localPosition, offsetMin, offsetMax;
  };
  // In the (0.25, 0.75) case the width is 400 - 40 = 360, so the rect starts at x -0.25 * 360 =
  // -90. The anchored position counts from the pivot's share of the anchor span, -200 + 0.25 * 400
  // = -100, which makes local x -100 + 4 = -96. The offsets are 4 - 0.25 * -40 = 14 and 4 + 0.75 *
  // -40 = -26.
  const Case cases[] = {
      {"fixed at the centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {10, 20},
       {-50, -25, 100, 50}, {10, 20}, {-40, -5}, {60, 45}},
      {"fixed bottom-left, pivot bottom-left", {0, 0}, {0, 0}, {0, 0}, {80, 40}, {5, 6},
       {0, 0, 80, 40}, {-195, -144}, {5, 6}, {85, 46}},
      {"fixed top-right, pivot top-right", {1, 1}, {1, 1}, {1, 1}, {60, 30}, {-5, -6},
       {-60, -30, 60, 30}, {195, 144}, {-65, -36}, {-5, -6}},
      {"stretched along the bottom, pivot top-left", {0, 0}, {1, 0}, {0, 1}, {-20, 50}, {10, 60},
       {0, -50, 380, 50}, {-190, -90}, {10, 10}, {-10, 60}},
      {"stretched both ways, pivot (0.25, 0.75)", {0, 0}, {1, 1}, {0.25f, 0.75f}, {-40, -20}, {4, -2},
       {-90, -210, 360, 280}, {-96, 73}, {14, 13}, {-26, -7}},
      {"stretched up the right edge, pivot right-middle", {1, 0}, {1, 1}, {1, 0.5f}, {50, -100}, {-10, 0},
       {-50, -100, 50, 200}, {190, 0}, {-60, 50}, {-10, -50}},
  };
  RectTransform* parent = MakeParent();
  for (const Case& c : cases) {
    RectTransform* child = MakeRect(c.what, parent);
    child->SetAnchorMin(c.anchorMin);
    child->SetAnchorMax(c.anchorMax);
    child->SetPivot(c.pivot);
    child->SetSizeDelta(c.sizeDelta);
    child->SetAnchoredPosition(c.anchoredPosition);
    EXPECT_TRUE(NearRect(child->rect(), c.rect)) << c.what << ": rect " << Text(child->rect());
    const Vector3 local = child->localPosition();
    EXPECT_TRUE(Near(XY(local), c.localPosition)) << c.what << ": localPosition " << Text(local);
    EXPECT_TRUE(Near(child->offsetMin(), c.offsetMin)) << c.what << ": offsetMin " << Text(child->offsetMin());
    EXPECT_TRUE(Near(child->offsetMax(), c.offsetMax)) << c.what << ": offsetMax " << Text(child->offsetMax());
    // The same rect built from its offsets alone.
    RectTransform* rebuilt = MakeRect(c.what, parent);
    rebuilt->SetAnchorMin(c.anchorMin);
    rebuilt->SetAnchorMax(c.anchorMax);
    // The pivot goes in before the offsets because it decides how they split into position and
    // size: offsets 14 and -26 give a size delta of -26 - 14 = -40 and an anchored x of 14 + 0.25
    // * -40 = 4.
    rebuilt->SetPivot(c.pivot);
    rebuilt->SetOffsetMin(c.offsetMin);
    rebuilt->SetOffsetMax(c.offsetMax);
    EXPECT_TRUE(Near(rebuilt->sizeDelta(), c.sizeDelta)) << c.what << ": sizeDelta " << Text(rebuilt->sizeDelta());
    EXPECT_TRUE(Near(rebuilt->anchoredPosition(), c.anchoredPosition))
        << c.what << ": anchoredPosition " << Text(rebuilt->anchoredPosition());
  }
}

TEST_F(RectTransformTest, SettingOneOffsetMovesOnlyThatCorner) {
  RectTransform* child = MakeRect("Child", MakeParent());
  child->SetAnchorMin({0, 0});
  child->SetAnchorMax({1, 1});
  child->SetPivot({0.25f, 0.75f});
  child->SetOffsetMin({14, 13});
  child->SetOffsetMax({-26, -7});
  // Moving one corner has to change both size delta and anchored position, or the opposite corner
  // would shift with it. The off-centre pivot makes a wrong share between the two show up.
  child->SetOffsetMin({30, 40});
  EXPECT_TRUE(Near(child->offsetMax(), {-26, -7})) << Text(child->offsetMax());
  // Corner 0 is the bottom-left and corner 2 the top-right. The parent sits at the origin, so
  // world numbers are edge plus offset: -200 + 30 = -170 and 200 - 26 = 174.
  const auto corners = child->GetWorldCorners();
  EXPECT_TRUE(Near(XY(corners[0]), {-170, -110})) << Text(corners[0]);
  EXPECT_TRUE(Near(XY(corners[2]), {174, 143})) << Text(corners[2]);
}

// The size asked for is the final one, so the stretch has to be taken out of the size delta: in
// the partial case 101.25 - 333.3 * 0.5 = -65.4. A stretch wider than the request, such as 20 in
// 1334, simply leaves a negative size delta.
TEST_F(RectTransformTest, SetSizeWithCurrentAnchorsIsExactUnderStretch) {
  struct Case {
    const char* what;
    Vector2 anchorMin, anchorMax;
    float parentWidth, parentHeight;
    float width, height;
  };
  const Case cases[] = {
      {"fixed anchors", {0.5f, 0.5f}, {0.5f, 0.5f}, 400, 300, 250, 120},
      {"full stretch", {0, 0}, {1, 1}, 400, 300, 250, 120},
      {"partial stretch in an odd-sized parent", {0.2f, 0.1f}, {0.7f, 0.9f}, 333.3f, 217.7f, 101.25f, 64.5f},
      {"stretch wider than the size asked", {0, 0}, {1, 1}, 1334, 750, 20, 10},
  };
  for (const Case& c : cases) {
    RectTransform* parent = MakeRect("Parent");
    parent->SetSizeDelta({c.parentWidth, c.parentHeight});
    RectTransform* child = MakeRect("Child", parent);
    child->SetAnchorMin(c.anchorMin);
    child->SetAnchorMax(c.anchorMax);
    child->SetPivot({0.3f, 0.6f});
    child->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, c.width);
    child->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, c.height);
    EXPECT_FLOAT_EQ(child->rect().width, c.width) << c.what;
    EXPECT_FLOAT_EQ(child->rect().height, c.height) << c.what;
    // The stretch keeps following the parent from there on.
    parent->SetSizeDelta({c.parentWidth + 100, c.parentHeight});
    // Only the anchored share of the extra 100 arrives: 0 with fixed anchors, 50 with anchors from
    // 0.2 to 0.7, and 100 under full stretch.
    EXPECT_NEAR(child->rect().width, c.width + 100 * (c.anchorMax.x - c.anchorMin.x), 1e-3f) << c.what;
  }
}

// A resize has to travel down the tree: the stretched child changes size, the grandchild moves
// because its own parent grew, and the corner child moves without changing size.
TEST_F(RectTransformTest, ChildrenFollowTheirParentsRect) {
  RectTransform* parent = MakeParent();
  RectTransform* stretched = MakeRect("Stretched", parent);
  stretched->SetAnchorMin({0, 0});
  stretched->SetAnchorMax({1, 1});
  stretched->SetSizeDelta({-20, -20});
  RectTransform* grandchild = MakeRect("Grandchild", stretched);
  grandchild->SetAnchorMin({1, 1});
  grandchild->SetAnchorMax({1, 1});
  RectTransform* corner = MakeRect("Corner", parent);
  corner->SetAnchorMin({0, 0});
  corner->SetAnchorMax({0, 0});
  corner->SetSizeDelta({10, 10});
  // The counters are attached after the setup writes, so the sizes set above do not add to the
  // counts.
  auto* stretchedCounter = stretched->gameObject()->AddComponent<NotificationCounter>();
  auto* cornerCounter = corner->gameObject()->AddComponent<NotificationCounter>();
  auto* parentCounter = parent->gameObject()->AddComponent<NotificationCounter>();

  parent->SetSizeDelta({600, 500});

  // The stretched rect is 600 - 20 by 500 - 20 about its centre. Its top-right corner, (290, 240),
  // is where the grandchild's anchor lies, while the corner child follows the parent's new
  // bottom-left, (-300, -250).
  EXPECT_TRUE(NearRect(stretched->rect(), {-290, -240, 580, 480})) << Text(stretched->rect());
  EXPECT_TRUE(Near(XY(grandchild->localPosition()), {290, 240}))
      << Text(grandchild->localPosition());
  EXPECT_TRUE(Near(XY(corner->localPosition()), {-300, -250}))
      << Text(corner->localPosition());
  EXPECT_EQ(parentCounter->dimensions, 1);
  EXPECT_EQ(stretchedCounter->dimensions, 1);
  EXPECT_EQ(cornerCounter->dimensions, 0) << "its size did not change, only its place";

  // Writing the same size again and then only moving the rect must both stay silent, since the
  // notification stands for a changed size and not for a write.
  parent->SetSizeDelta({600, 500});
  parent->SetAnchoredPosition({40, 40});
  EXPECT_EQ(parentCounter->dimensions, 1) << "no new size, no notification";
}

TEST_F(RectTransformTest, WorldCornersThroughScaledAndRotatedParents) {
  struct Pose {
    Vector3 position;
    Vector3 euler;
    // The default lets a table row leave the scale out, as the parent turned about y does.
    Vector3 scale = Vector3::One();
  };
  struct Case {
    const char* what;
    std::vector<Pose> parents;  // outermost first
    std::array<Vector3, 4> corners;
  };
  // The measured rect: 10 x 20 with its pivot at its bottom-left, at its parent's centre.
  const Case cases[] = {
      {"no parent", {}, {{{0, 0, 0}, {0, 20, 0}, {10, 20, 0}, {10, 0, 0}}}},
      {"moved, turned 90 degrees about z and doubled",
       {{{100, 50, 0}, {0, 0, 90}, {2, 2, 1}}},
       {{{100, 50, 0}, {60, 50, 0}, {60, 70, 0}, {100, 70, 0}}}},
      {"stretched x under a parent turned about y",
       {{{0, 0, 0}, {0, 90, 0}}, {{5, 0, 0}, {0, 0, 0}, {3, 1, 1}}},
       {{{0, 0, -5}, {0, 20, -5}, {0, 20, -35}, {0, 0, -35}}}},
  };
  for (const Case& c : cases) {
    Transform* parent = nullptr;
    for (const Pose& pose : c.parents) {
      RectTransform* p = MakeRect("Parent", parent);
      // Without a size, a parent's anchor points all fall on its pivot, so the measured rect
      // starts exactly at the pose's position.
      p->SetSizeDelta({0, 0});
      p->SetLocalPosition(pose.position);
      p->SetLocalEulerAngles(pose.euler);
      p->SetLocalScale(pose.scale);
      parent = p;
    }
    RectTransform* rect = MakeRect("Rect", parent);
    rect->SetPivot({0, 0});
    rect->SetSizeDelta({10, 20});
    const auto corners = rect->GetWorldCorners();
    for (int i = 0; i < 4; ++i) {
      EXPECT_TRUE(Approximately(corners[i], c.corners[i], 1e-3f)) << c.what << ": corner " << i << " " << Text(corners[i]);
    }
  }
}

// A write holding NaN or infinity is dropped as a whole: the finite parts of {nan, 1, 2} must not
// get through either. It costs one warning even when two components are bad.
TEST_F(RectTransformTest, NonFiniteValuesKeepTheOldValueWithOneWarning) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  RectTransform* rect = MakeRect("Rect", MakeParent());
  rect->SetAnchorMin({0, 0});
  rect->SetAnchorMax({1, 1});
  rect->SetSizeDelta({-10, -10});
  rect->SetAnchoredPosition({3, 4});
  // Stretched anchors and a position other than zero make the snapshot depend on the anchors, size
  // delta and position together, so a partly applied write shows up in the comparisons below.
  const Rect before = rect->rect();
  const Vector3 localBefore = rect->localPosition();
  struct Case {
    const char* what;
    std::function<void()> write;
  };
  const Case cases[] = {
      {"anchorMin", [&] { rect->SetAnchorMin({nan, 0}); }},
      {"anchorMax", [&] { rect->SetAnchorMax({1, inf}); }},
      {"anchoredPosition", [&] { rect->SetAnchoredPosition({nan, nan}); }},
      {"anchoredPosition3D", [&] { rect->SetAnchoredPosition3D({0, 0, -inf}); }},
      {"sizeDelta", [&] { rect->SetSizeDelta({inf, 0}); }},
      {"pivot", [&] { rect->SetPivot({0, nan}); }},
      {"offsetMin", [&] { rect->SetOffsetMin({nan, 0}); }},
      {"offsetMax", [&] { rect->SetOffsetMax({0, inf}); }},
      {"width", [&] { rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, nan); }},
      {"localPosition", [&] { rect->SetLocalPosition({nan, 1, 2}); }},
      {"world position", [&] { rect->SetPosition({inf, 1, 2}); }},
  };
  for (const Case& c : cases) {
    // Clearing the recent lines before the write keeps warnings of earlier cases out of this one's
    // count.
    Console::ClearRecent();
    c.write();
    EXPECT_EQ(CountLines(LogType::Warning), 1) << c.what;
    EXPECT_EQ(rect->rect(), before) << c.what;
    EXPECT_EQ(rect->localPosition(), localBefore) << c.what << " " << Text(rect->localPosition());
    EXPECT_EQ(rect->anchoredPosition(), (Vector2{3, 4})) << c.what;
  }
  StepFrames(1);  // the frame's steps run on
}

TEST_F(RectTransformTest, LocalAndWorldWritesRewriteTheAnchoredPosition) {
  RectTransform* parent = MakeParent();
  RectTransform* child = MakeRect("Child", parent);
  child->SetAnchorMin({0, 0});
  child->SetAnchorMax({0, 0});
  // The anchor is the parent's bottom-left, (-200, -150), so the anchored position becomes (-150 +
  // 200, -100 + 150) = (50, 50). The z part has no anchor and passes through unchanged.
  child->SetLocalPosition({-150, -100, 7});
  EXPECT_TRUE(Near(child->anchoredPosition(), {50, 50})) << Text(child->anchoredPosition());
  EXPECT_EQ(child->anchoredPosition3D().z, 7);

  parent->SetPosition({1000, 0, 0});
  // Parent and child now share a world position, so the local position is zero and the anchored
  // one is the distance from the corner, (200, 150).
  child->SetPosition({1000, 0, 0});
  EXPECT_TRUE(Near(child->anchoredPosition(), {200, 150})) << Text(child->anchoredPosition());

  // The parent grows; the anchored position stays and the local position follows the anchor.
  parent->SetSizeDelta({800, 300});
  EXPECT_TRUE(Near(child->anchoredPosition(), {200, 150}));
  // The corner is now at x -400, and -400 + 200 gives -200. The height is the same, so y stays at
  // 0.
  EXPECT_TRUE(Near(XY(child->localPosition()), {-200, 0})) << Text(child->localPosition());
}

TEST_F(RectTransformTest, ReparentingKeepsAnchoredValuesOrTheWorldPosition) {
  RectTransform* small = MakeRect("Small");
  small->SetSizeDelta({100, 100});
  RectTransform* big = MakeRect("Big");
  big->SetSizeDelta({1000, 600});
  big->SetPosition({500, 0, 0});

  RectTransform* filler = MakeRect("Filler", small);
  filler->SetAnchorMin({0, 0});
  filler->SetAnchorMax({1, 1});
  filler->SetSizeDelta({0, 0});
  // With false, the anchored values are kept and resolved against the new parent, so the filler
  // takes its size and centre.
  filler->SetParent(big, false);
  EXPECT_TRUE(Near(filler->rect().size(), {1000, 600})) << "a stretched rect fills its new parent";
  EXPECT_TRUE(Approximately(filler->position(), {500, 0, 0}));

  RectTransform* marker = MakeRect("Marker", small);
  marker->SetAnchoredPosition({20, 30});
  // With true, the world position is kept and the anchored one rewritten: the new parent's centre
  // is at x 500, so 20 - 500 = -480.
  marker->SetParent(big, true);
  EXPECT_TRUE(Approximately(marker->position(), {20, 30, 0})) << Text(marker->position());
  EXPECT_TRUE(Near(marker->anchoredPosition(), {-480, 30})) << Text(marker->anchoredPosition());
}

TEST_F(RectTransformTest, ReplacingATransformKeepsItsPlaceAndValues) {
  RectTransform* parent = MakeParent();
  GameObject* object = GameObject::Create("Plain");
  object->transform()->SetParent(parent, false);
  object->transform()->SetLocalPosition({-190, -140, 3});
  GameObject* below = GameObject::Create("Below");
  RectTransform* belowRect = below->AddComponent<RectTransform>();
  belowRect->SetParent(object->transform(), false);
  belowRect->SetAnchorMin({0, 0});
  belowRect->SetAnchorMax({1, 1});

  // Adding a RectTransform replaces the object's plain transform, so the parent, the local
  // position including z, and the children have to carry over to the new one.
  auto* rect = object->AddComponent<RectTransform>();
  EXPECT_EQ(object->transform(), rect);
  EXPECT_EQ(rect->parent(), parent);
  EXPECT_EQ(rect->localPosition(), (Vector3{-190, -140, 3}));
  EXPECT_TRUE(Near(rect->anchoredPosition(), {-190, -140}));
  EXPECT_TRUE(Near(rect->rect().size(), {100, 100}));
  // The lower rect still has its size delta of 100 x 100, which adds to the 100 x 100 it now
  // stretches over.
  EXPECT_TRUE(Near(belowRect->rect().size(), {200, 200})) << "the rect below now stretches over the new rect";
}

TEST_F(RectTransformTest, RelativeBoundsCoverActiveRectsBelow) {
  RectTransform* content = MakeRect("Content");
  content->SetPivot({0, 1});
  content->SetSizeDelta({100, 50});
  RectTransform* row = MakeRect("Row", content);
  row->SetPivot({0, 1});
  row->SetAnchorMin({0, 1});
  row->SetAnchorMax({0, 1});
  row->SetSizeDelta({300, 40});
  row->SetAnchoredPosition({0, -200});
  RectTransform* hidden = MakeRect("Hidden", content);
  hidden->SetAnchoredPosition({5000, 5000});
  hidden->gameObject()->SetActive(false);

  // The result is in the content's own space, measured from its top-left pivot. The content spans
  // y -50 to 0 and the row y -240 to -200 and x 0 to 300, so together they reach from (0, -240) to
  // (300, 0). The hidden rect at 5000 would show at once if it were counted.
  const Bounds bounds = RectTransformUtility::CalculateRelativeRectTransformBounds(*content);
  EXPECT_TRUE(Approximately(bounds.min(), {0, -240, 0})) << Text(bounds.min());
  EXPECT_TRUE(Approximately(bounds.max(), {300, 0, 0})) << Text(bounds.max());

  // An inactive root contributes nothing itself, which leaves the default bounds.
  content->gameObject()->SetActive(false);
  EXPECT_EQ(RectTransformUtility::CalculateRelativeRectTransformBounds(*content), Bounds{});
}

}  // namespace
}  // namespace kova::platform
