// Initial values and SetVal per tween kind, on a UI rectangle and on a plain object.
#include <gtest/gtest.h>

#include "tests/modules/tween/tween_fixture.h"

namespace kova::testing {
namespace {

using platform::Vector2;
using platform::Vector3;

// Runs tween kinds one by one against objects in a known state and compares the result with a
// table. One test writes initial values to the object through InitArgs, and the other reads the
// object's current values into a holder through SetVal. Prepared builds a new object for each row,
// with distinct numbers per property, so a value taken from the wrong axis or property shows up.
// Rows with rect false use a plain transform, where the rectangle kinds must do nothing.
class TweenValues : public TweenFixture {
 protected:
  // An object at scale (2, 3, 4), position (6, 7, 8), anchored (6, 7), size 100 x 50.
  platform::GameObject* Prepared(bool rect) {
    platform::GameObject* object = rect ? Ui("Rect") : platform::GameObject::Create("Plain");
    // Ui already parents its object to the root; the plain one is attached by hand so that
    // TearDown covers it as well.
    if (!rect) object->transform()->SetParent(root_->transform());
    object->transform()->SetLocalScale({2, 3, 4});
    object->transform()->SetLocalPosition({6, 7, 8});
    if (auto* r = dynamic_cast<platform::RectTransform*>(object->transform())) {
      r->SetAnchoredPosition({6, 7});
      r->SetSizeDelta({100, 50});
    }
    return object;
  }
};

// The initial value is 5 in both Vec3 and Fval, so a 5 in the table marks what the kind wrote,
// whichever field it reads. DoMoveX takes the position (6, 7, 8) to (5, 7, 0), losing z, while
// DoAnchorPosX gives (5, 7, 8) and keeps it. Position and anchored position move together on a
// rectangle, so both columns change.
TEST_F(TweenValues, InitialValuesPerKindSetZeroZOnSingleAxesAndSkipRectKindsOnPlainObjects) {
  struct Case {
    TweenFunc func;
    bool rect;
    Vector3 scale, position;
    Vector2 anchored;
    float width;
  } cases[] = {
      {TweenFunc::DoScale, true, {5, 5, 5}, {6, 7, 8}, {6, 7}, 100},
      {TweenFunc::DoMove, true, {2, 3, 4}, {5, 5, 5}, {5, 5}, 100},
      {TweenFunc::DoScaleX, true, {5, 3, 0}, {6, 7, 8}, {6, 7}, 100},
      {TweenFunc::DoScaleY, true, {2, 5, 0}, {6, 7, 8}, {6, 7}, 100},
      {TweenFunc::DoMoveX, true, {2, 3, 4}, {5, 7, 0}, {5, 7}, 100},
      {TweenFunc::DoMoveY, true, {2, 3, 4}, {6, 5, 0}, {6, 5}, 100},
      {TweenFunc::DoAnchorPos, true, {2, 3, 4}, {5, 5, 8}, {5, 5}, 100},
      {TweenFunc::DoAnchorPosX, true, {2, 3, 4}, {5, 7, 8}, {5, 7}, 100},
      {TweenFunc::DoAnchorPosY, true, {2, 3, 4}, {6, 5, 8}, {6, 5}, 100},
      {TweenFunc::DoWidth, true, {2, 3, 4}, {6, 7, 8}, {6, 7}, 5},
      {TweenFunc::DoAnchorPos, false, {2, 3, 4}, {6, 7, 8}, {}, 0},
      {TweenFunc::DoWidth, false, {2, 3, 4}, {6, 7, 8}, {}, 0},
      {TweenFunc::DoColor, false, {2, 3, 4}, {6, 7, 8}, {}, 0},
      {TweenFunc::DoMoveX, false, {2, 3, 4}, {5, 7, 0}, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << static_cast<int>(c.func) << (c.rect ? " rect" : " plain"));
    platform::GameObject* object = Prepared(c.rect);
    auto* behaviour = object->AddComponent<TweenBehaviour>();
    TweenNode node = Step(c.func, 0, 1);
    node.IsInitArgs = true;
    node.InitArgs.Vec3 = {5, 5, 5};
    node.InitArgs.Fval = 5;
    behaviour->TweenNodes = {node};
    behaviour->InitArgs();
    EXPECT_EQ(object->transform()->localScale(), c.scale);
    EXPECT_EQ(object->transform()->localPosition(), c.position);
    if (auto* r = dynamic_cast<platform::RectTransform*>(object->transform())) {
      EXPECT_EQ(r->anchoredPosition(), c.anchored);
      EXPECT_FLOAT_EQ(r->rect().width, c.width);
    }
    behaviour->PlayTween(1);  // a rect kind on a plain object starts nothing
    // The condition groups as (rect or DoMoveX) ? 1 : 0. Among the plain rows DoMoveX is the one
    // that starts a tween.
    EXPECT_EQ(platform::Tweens::RunningCount(), c.rect || c.func == TweenFunc::DoMoveX ? 1 : 0);
    // Clears the running tween before its target is destroyed, so the next row counts from zero.
    platform::Tweens::KillAll();
    platform::Object::DestroyImmediate(object);
  }
}

// The holder starts at -1 throughout, so a field still at -1 was not written. DoScale fills Vec3
// with (2, 3, 4) and leaves Fval, while DoWidth puts 100 in Fval and leaves Vec3. DoAnchorPos has
// two components to read, so its z becomes 0.
TEST_F(TweenValues, SetValReadsEachKindsCurrentValueAndRefusesColourAndAbove) {
  struct Case {
    TweenFunc func;
    bool rect;
    Vector3 vec3;
    float fval;
  } cases[] = {
      {TweenFunc::DoScale, true, {2, 3, 4}, -1},     {TweenFunc::DoMove, true, {6, 7, 8}, -1},
      {TweenFunc::DoFade, false, {-1, -1, -1}, 1},   {TweenFunc::DoAnchorPos, true, {6, 7, 0}, -1},
      {TweenFunc::DoWidth, true, {-1, -1, -1}, 100}, {TweenFunc::DoHeight, true, {-1, -1, -1}, 50},
      {TweenFunc::DoScaleX, false, {-1, -1, -1}, 2}, {TweenFunc::DoScaleY, false, {-1, -1, -1}, 3},
      {TweenFunc::DoMoveX, false, {-1, -1, -1}, 6},  {TweenFunc::DoMoveY, false, {-1, -1, -1}, 7},
      {TweenFunc::DoAnchorPosX, true, {-1, -1, -1}, 6}, {TweenFunc::DoAnchorPosY, true, {-1, -1, -1}, 7},
      // Not a rectangle: the holder stays as it was.
      {TweenFunc::DoAnchorPos, false, {-1, -1, -1}, -1}, {TweenFunc::DoHeight, false, {-1, -1, -1}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.func));
    platform::GameObject* object = Prepared(c.rect);
    TweenArguments args;
    args.Vec3 = {-1, -1, -1};
    args.Fval = -1;
    args.SetVal(object->transform(), c.func);
    EXPECT_EQ(args.Vec3, c.vec3);
    EXPECT_FLOAT_EQ(args.Fval, c.fval);
    platform::Object::DestroyImmediate(object);
  }
  TweenArguments args;
  // SetVal refuses 13 as well as 14 to 16, the kinds that the play tests expect to be out of range
  // for PlayTween and InitArgs.
  for (int kind : {13, 14, 15, 16}) {
    EXPECT_THROW(args.SetVal(root_->transform(), static_cast<TweenFunc>(kind)), platform::ArgumentOutOfRangeException);
  }
}

}  // namespace
}  // namespace kova::testing
