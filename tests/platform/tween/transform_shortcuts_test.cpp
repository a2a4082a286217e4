/*
 * Checks the shortcuts that tween a transform's local position, scale and rotation. Each test
 * starts from the pose made by the fixture, steps frames whose times are exact binary fractions,
 * and compares the transform itself. The shortcuts also set the transform as the tween's target,
 * which is what lets a caller find or kill the tweens through it.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/testing.h"
#include "platform/tween.h"

namespace kova::platform {
namespace {

using testing::EngineFixture;

class TransformShortcutsTest : public EngineFixture {
 public:
  void SetUp() override {
    EngineFixture::SetUp();
    transform = GameObject::Create("moved")->transform();
    transform->SetLocalPosition({1, 2, 3});
    transform->SetLocalScale({2, 3, 4});
  }
  Transform* transform = nullptr;
};

TEST_F(TransformShortcutsTest, EachShortcutEndsOnItsValueAimedAtTheTransform) {
  struct Case {
    const char* name;
    std::function<Tween(Transform*)> start;
    Vector3 position, scale, euler;
  };
  // Each case lists the whole pose, not just the part that moves, so a shortcut that disturbs
  // another axis or property fails too.
  const Case cases[] = {
      {"local position", [](Transform* t) { return TweenLocalPosition(t, {5, 6, 7}, 1); }, {5, 6, 7}, {2, 3, 4}, {}},
      {"local position x", [](Transform* t) { return TweenLocalPositionX(t, 9, 1); }, {9, 2, 3}, {2, 3, 4}, {}},
      {"local position y", [](Transform* t) { return TweenLocalPositionY(t, 9, 1); }, {1, 9, 3}, {2, 3, 4}, {}},
      {"local scale", [](Transform* t) { return TweenLocalScale(t, {1, 1, 1}, 1); }, {1, 2, 3}, {1, 1, 1}, {}},
      {"local scale x", [](Transform* t) { return TweenLocalScaleX(t, 0, 1); }, {1, 2, 3}, {0, 3, 4}, {}},
      {"local scale y", [](Transform* t) { return TweenLocalScaleY(t, 0, 1); }, {1, 2, 3}, {2, 0, 4}, {}},
      {"local rotation", [](Transform* t) { return TweenLocalRotation(t, {0, 0, 90}, 1); }, {1, 2, 3}, {2, 3, 4},
       {0, 0, 90}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one transform, so the pose is put back before each; a tween reads its start
    // from it.
    transform->SetLocalPosition({1, 2, 3});
    transform->SetLocalScale({2, 3, 4});
    transform->SetLocalRotation(Quaternion::Identity());
    Tween tween = c.start(transform);
    EXPECT_EQ(tween.target(), transform);
    EXPECT_TRUE(Tweens::IsTweening(transform));
    // Four frames of 0.25 s make up the duration of 1 s exactly, so the tween has ended and its
    // handle tests false.
    StepFrames(4, 0.25);
    EXPECT_FALSE(tween);
    EXPECT_TRUE(Approximately(transform->localPosition(), c.position));
    EXPECT_TRUE(Approximately(transform->localScale(), c.scale));
    EXPECT_TRUE(Approximately(transform->localRotation(), Quaternion::Euler(c.euler)));
  }
}

TEST_F(TransformShortcutsTest, RotationTakesTheShortestWayRound) {
  // 270 degrees is the same rotation as -90. Halfway along the short way is -45; turning by the
  // full angle would give 135.
  TweenLocalRotation(transform, {0, 0, 270}, 1).SetEase(Ease::Linear);
  StepFrames(1, 0.5);
  EXPECT_TRUE(Approximately(transform->localRotation(), Quaternion::Euler(0, 0, -45)));
}

TEST_F(TransformShortcutsTest, SnappingAndKillByTheTransform) {
  TweenLocalPositionX(transform, 11, 1, true).SetEase(Ease::Linear);
  TweenLocalScaleY(transform, 0, 1);
  StepFrames(1, 0.125);
  EXPECT_EQ(transform->localPosition().x, 2);  // 2.25
  // Completing moves both tweens to their ends and returns how many were ended. The x tween lands
  // on 11 from the snapped 2, and y and z keep their values.
  EXPECT_EQ(Tweens::KillByTarget(transform, true), 2);
  EXPECT_EQ(transform->localPosition(), (Vector3{11, 2, 3}));
  EXPECT_EQ(transform->localScale().y, 0);
}

TEST_F(TransformShortcutsTest, ANullTransformRaises) {
  // The null is caught when the tween is made, not at its first step.
  EXPECT_THROW(TweenLocalPosition(nullptr, {}, 1), ArgumentNullException);
  EXPECT_THROW(TweenLocalScaleX(nullptr, 1, 1), ArgumentNullException);
}

}  // namespace
}  // namespace kova::platform
