// Playing and stopping tween steps: start times and durations under a time scale, delayed
// steps after a stop and after destruction, chains of callable behaviours, and stopping fades.
#include <gtest/gtest.h>

#include "tests/modules/tween/tween_fixture.h"

namespace kova::testing {
namespace {

using platform::Tweens;

class TweenPlay : public TweenFixture {};

TEST_F(TweenPlay, TypeKeyNamesTheSetOfEachTweenType) {
  struct Case {
    int type;
    const char* key;
  } cases[] = {{0, "defalut"}, {1, "tweenIn"}, {2, "tweenOut"}, {3, "defalut"}};
  auto* generator = root_->AddComponent<TweenGenerate>();
  for (const Case& c : cases) {
    generator->TweenType = static_cast<TweenType>(c.type);
    EXPECT_EQ(generator->TypeKey(), c.key) << c.type;
  }
}

TEST_F(TweenPlay, ZeroDelayStepsStartInTheCallAndADelayedOneStartsAfterDelayTimesTheScale) {
  auto* behaviour = Ui("A")->AddComponent<TweenBehaviour>();
  behaviour->TweenNodes = {Step(TweenFunc::DoMoveX, 10, 0.5f, 1), Step(TweenFunc::DoScaleY, 3, 1), Step(TweenFunc::DoMoveY, 4, 1)};
  platform::Transform* t = behaviour->transform();
  behaviour->PlayTween(2);
  EXPECT_EQ(behaviour->_timeScale, 2);
  EXPECT_EQ(Tweens::RunningCount(), 2);  // both undelayed steps, in the call's frame
  Frames(19);                            // 1.9 s: the delayed step still waits
  EXPECT_EQ(Tweens::RunningCount(), 2);
  EXPECT_FLOAT_EQ(t->localPosition().x, 0);
  Frames(1);  // 2.0 s: it starts, lasting 0.5 x 2 = 1 s
  EXPECT_EQ(Tweens::RunningCount(), 1);  // the 2 s steps are done; the delayed one runs
  Frames(5);
  EXPECT_NEAR(t->localPosition().x, 5, 1e-3);  // linear: half way after 0.5 s
  Frames(6);  // the step that lands on the end completes it
  EXPECT_FLOAT_EQ(t->localPosition().x, 10);
  EXPECT_EQ(Tweens::RunningCount(), 0);
}

TEST_F(TweenPlay, AWaitingStepStartsAfterStopTweenButNotOnceItsBehaviourIsDestroyed) {
  auto* stopped = Ui("Stopped")->AddComponent<TweenBehaviour>();
  auto* destroyed = Ui("Destroyed")->AddComponent<TweenBehaviour>();
  for (TweenBehaviour* b : {stopped, destroyed}) b->TweenNodes = {Step(TweenFunc::DoMoveX, 10, 1, 0.5f)};
  platform::Transform* stoppedT = stopped->transform();
  stopped->PlayTween(1);
  destroyed->PlayTween(1);
  stopped->StopTween();
  platform::Object::Destroy(destroyed);
  Frames(6);
  EXPECT_TRUE(Tweens::IsTweening(stoppedT));
  EXPECT_EQ(Tweens::RunningCount(), 1);
}

TEST_F(TweenPlay, PlayAllInitialisesCallableBehavioursButOnlyACompletingStepStartsThemWithItsScale) {
  root_->AddComponent<TweenGenerate>()->timeScale = 2;
  auto* first = Ui("First")->AddComponent<TweenBehaviour>();
  auto* callable = Ui("Callable")->AddComponent<TweenBehaviour>();
  callable->IsCallPlay = true;
  TweenNode init = Step(TweenFunc::DoMoveY, 8, 1);
  init.IsInitArgs = true;
  init.InitArgs.Fval = 3;
  callable->TweenNodes = {init};
  TweenNode chained = Step(TweenFunc::DoMoveX, 1, 0.5f);
  chained.CompleteBehaviours = {nullptr, callable};  // the empty slot is passed over
  first->TweenNodes = {chained};

  root_->GetComponent<TweenGenerate>()->PlayAllTween();
  EXPECT_FLOAT_EQ(callable->transform()->localPosition().y, 3);  // initial value applied
  EXPECT_FALSE(Tweens::IsTweening(callable->transform()));
  Frames(10);
  EXPECT_FALSE(Tweens::IsTweening(callable->transform()));
  Frames(1);  // 0.5 x 2 = 1 s: the first step completes and starts the callable one
  EXPECT_TRUE(Tweens::IsTweening(callable->transform()));
  EXPECT_EQ(callable->_timeScale, 2);
  Frames(10);
  EXPECT_NEAR(callable->transform()->localPosition().y, 3 + (8 - 3) * 0.5f, 1e-3);  // 1 x 2 s long
}

TEST_F(TweenPlay, StopAllKillsTransformTweensAndKillsARunningFadeOnlyWhenTheFadeHasAnInitialValue) {
  for (bool fadeHasInitial : {false, true}) {
    SCOPED_TRACE(fadeHasInitial);
    auto* generator = root_->AddComponent<TweenGenerate>();
    platform::GameObject* item = Ui("Item");
    auto* behaviour = item->AddComponent<TweenBehaviour>();
    TweenNode fade = Step(TweenFunc::DoFade, 0, 1);
    fade.IsInitArgs = fadeHasInitial;
    fade.InitArgs.Fval = 1;
    TweenNode move = Step(TweenFunc::DoMove, 5, 1);
    move.IsInitArgs = true;
    behaviour->TweenNodes = {fade, move, Step(TweenFunc::DoWidth, 50, 1)};
    generator->PlayAllTween();
    Frames(2);
    generator->StopAllTween();
    auto* group = item->GetComponent<platform::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_FALSE(Tweens::IsTweening(item->transform()));
    EXPECT_EQ(Tweens::IsTweening(group), !fadeHasInitial);
    EXPECT_EQ(item->transform()->localPosition(), (platform::Vector3{0, 0, 0}));
    platform::Object::DestroyImmediate(item);
    platform::Object::DestroyImmediate(generator);
    Tweens::KillAll();
  }
}

TEST_F(TweenPlay, KindsFourteenToSixteenAreOutOfRangeWhenPlayedOrInitialised) {
  auto* behaviour = Ui("A")->AddComponent<TweenBehaviour>();
  for (int kind : {14, 15, 16}) {
    TweenNode node = Step(static_cast<TweenFunc>(kind), 0, 1);
    behaviour->TweenNodes = {node};
    EXPECT_THROW(behaviour->PlayTween(1), platform::ArgumentOutOfRangeException) << kind;
    behaviour->TweenNodes[0].IsInitArgs = true;
    EXPECT_THROW(behaviour->InitArgs(), platform::ArgumentOutOfRangeException) << kind;
  }
}

}  // namespace
}  // namespace kova::testing
