/*
 * Drives tweens frame by frame and checks the values they set, the callbacks they run and when
 * their handles go dead. A tween reads its start through the getter when it starts, writes through
 * the setter at each step, then runs its callbacks; a handle tests true until the tween ends. Most
 * tests move one float in the fixture and list its value after each frame. The last two manage the
 * engine themselves, because tweens belong to an engine and can't be made without one.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/testing.h"
#include "platform/tween.h"
#include "tests/platform/engine/recorder.h"

namespace kova::platform {
namespace {

using testing::ConsoleCapture;
using testing::EngineFixture;
using testing::Log;

// A float the tweens move, with a frame time that is an exact binary fraction so that
// expected values are exact.
class TweenTest : public EngineFixture {
 public:
  static constexpr double kQuarter = 0.25;

  // The lambdas reach the fixture's field, so a test can change the value between frames and see
  // whether the tween picks it up or overwrites it.
  Tween FloatTween(float end, float duration) {
    return Tween::To([this] { return value; }, [this](float v) { value = v; }, end, duration);
  }
  // The value after each of `frames` frames of `frameTime`.
  std::vector<float> Trace(int frames, double frameTime = kQuarter) {
    std::vector<float> seen;
    for (int i = 0; i < frames; ++i) {
      StepFrames(1, frameTime);
      seen.push_back(value);
    }
    return seen;
  }

  float value = 0;
  Log log;
};

TEST_F(TweenTest, RunsFromTheCurrentValueToTheEndOverItsDurationWithTheDefaultEase) {
  value = 2;
  Tween tween = FloatTween(6, 1);
  EXPECT_TRUE(tween);
  EXPECT_EQ(tween.ease(), kDefaultEase);
  // Making a tween doesn't call its setter unless the duration is 0, so options can still be
  // chained on before anything moves.
  EXPECT_EQ(value, 2) << "nothing moves before the first Tweens step";
  // OutQuad: 1 - (1 - t)^2 of the change of 4.
  EXPECT_EQ(Trace(4), (std::vector<float>{2 + 4 * 0.4375f, 2 + 4 * 0.75f, 2 + 4 * 0.9375f, 6}));
  EXPECT_FALSE(tween);
  EXPECT_EQ(Tweens::RunningCount(), 0);
}

TEST_F(TweenTest, LoopsRestartYoyoAndIncrement) {
  struct Case {
    const char* name;
    int loops;
    LoopType type;
    std::vector<float> values;  // after each half-second frame, 0 to 1 over one second
    int stepCompletes;
  };
  // A frame that lands exactly on a loop's end already shows the next loop's start, so restart
  // gives 0 at one second, but the last loop stays on its end. Each list runs one frame past the
  // finish to show that the value then rests. Every finished loop counts as a step, the last
  // included.
  const Case cases[] = {
      {"restart", 2, LoopType::Restart, {0.5f, 0, 0.5f, 1, 1}, 2},
      {"yoyo", 2, LoopType::Yoyo, {0.5f, 1, 0.5f, 0, 0}, 2},
      {"yoyo ending forwards", 3, LoopType::Yoyo, {0.5f, 1, 0.5f, 0, 0.5f, 1, 1}, 3},
      {"incremental", 3, LoopType::Incremental, {0.5f, 1, 1.5f, 2, 2.5f, 3, 3}, 3},
      {"once for 0", 0, LoopType::Yoyo, {0.5f, 1, 1}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The tween starts from the current value, so what the previous case left behind would shift
    // all the results.
    value = 0;
    int stepCompletes = 0;
    Tween tween = FloatTween(1, 1).SetEase(Ease::Linear).SetLoops(c.loops, c.type).SetOnStepComplete([&] {
      ++stepCompletes;
    });
    EXPECT_EQ(Trace(static_cast<int>(c.values.size()), 0.5), c.values);
    EXPECT_EQ(stepCompletes, c.stepCompletes);
    EXPECT_FALSE(tween);
  }
}

TEST_F(TweenTest, AnEndlessTweenRunsUntilKilled) {
  bool completed = false;
  int stepCompletes = 0;
  Tween tween = FloatTween(1, 1)
                    .SetEase(Ease::Linear)
                    .SetLoops(-1, LoopType::Incremental)
                    .SetOnStepComplete([&] { ++stepCompletes; })
                    .SetOnComplete([&] { completed = true; });
  EXPECT_EQ(tween.loops(), -1);
  // 41 quarter-second frames are 10.25 s: ten full loops, each adding 1, and a quarter of the
  // eleventh.
  StepFrames(41, kQuarter);
  EXPECT_TRUE(tween);
  EXPECT_EQ(value, 10.25f);
  EXPECT_EQ(stepCompletes, 10);
  EXPECT_EQ(tween.completedLoops(), 10);
  // A plain kill leaves the value where it is and doesn't count as completion, even for a tween
  // that could never complete by itself.
  tween.Kill();
  EXPECT_FALSE(tween);
  StepFrames(4, kQuarter);
  EXPECT_EQ(value, 10.25f);
  EXPECT_FALSE(completed);
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEndAndRunsTheCallbacks) {
  struct Case {
    const char* name;
    int loops;
    LoopType type;
    bool complete;
    float value;  // after the kill, having run a quarter of the first loop
    const char* log;
  };
  // Completing goes to where the last loop would end: 0 after two yoyo loops, 3 after three
  // increments. An endless tween has no last loop, so it finishes the current one. The callbacks
  // run once each, however many loops are skipped.
  const Case cases[] = {
      {"kill", 1, LoopType::Restart, false, 0.25f, ""},
      {"complete", 1, LoopType::Restart, true, 1, "update step complete "},
      {"complete yoyo twice ends at the start", 2, LoopType::Yoyo, true, 0, "update step complete "},
      {"complete incremental thrice", 3, LoopType::Incremental, true, 3, "update step complete "},
      {"complete endless ends the current loop", -1, LoopType::Incremental, true, 1, "update step complete "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    value = 0;
    std::string seen;
    Tween tween = FloatTween(1, 1)
                      .SetEase(Ease::Linear)
                      .SetLoops(c.loops, c.type)
                      .SetOnUpdate([&] { seen += "update "; })
                      .SetOnStepComplete([&] { seen += "step "; })
                      .SetOnComplete([&] { seen += "complete "; });
    StepFrames(1, kQuarter);
    // Forget the update from the ordinary frame, so that the log holds what the kill alone caused.
    seen.clear();
    tween.Kill(c.complete);
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(seen, c.log);
    EXPECT_FALSE(tween);
    tween.Kill(true);  // ended: nothing happens
    EXPECT_EQ(seen, c.log);
  }
}

TEST_F(TweenTest, CompletingATweenThatHasNotStartedReadsItsStartAndRunsOnStart) {
  value = 3;
  // The handle is dropped here on purpose; the tween runs on without one.
  FloatTween(5, 1).SetDelay(10).SetOnStart([&] { log.push_back("start"); }).SetOnComplete([&] {
    log.push_back("complete");
  });
  StepFrames(1);
  // The tween is still waiting out its delay. Completing it must first read the start value and
  // run OnStart, so that callbacks come in the usual order even when the whole run is skipped.
  Tweens::KillAll(true);
  EXPECT_EQ(value, 5);
  EXPECT_EQ(log, (Log{"start", "complete"}));
}

TEST_F(TweenTest, AZeroLengthTweenSetsItsEndAtOnceAndCompletesAtTheNextStep) {
  value = 1;
  // The end is set while the tween is being made, but the callbacks wait for a step. Those chained
  // on afterwards are therefore still heard.
  Tween tween = FloatTween(9, 0).SetOnStart([&] { log.push_back("start"); }).SetOnComplete([&] {
    log.push_back("complete " + std::to_string(Time::frameCount()));
  });
  EXPECT_EQ(value, 9);
  EXPECT_TRUE(tween);
  EXPECT_TRUE(log.empty());
  value = 4;  // changed in between: the completing step sets the end again
  StepFrames(1);
  EXPECT_EQ(value, 9);
  EXPECT_EQ(log, (Log{"start", "complete 1"}));
  EXPECT_FALSE(tween);
}

TEST_F(TweenTest, AZeroLengthTweenWithADelayCompletesAfterTheDelay) {
  bool completed = false;
  // The delay holds back completion, not the value, which is set at once. Two frames of 0.25 s
  // reach the delay of 0.5 s exactly.
  FloatTween(9, 0).SetDelay(0.5f).SetOnComplete([&] { completed = true; });
  EXPECT_EQ(value, 9);
  StepFrames(1, kQuarter);
  EXPECT_FALSE(completed);
  StepFrames(1, kQuarter);
  EXPECT_TRUE(completed);
}

TEST_F(TweenTest, DelayWaitsThenStartsFromTheValueAtThatTimeWithTheLeftOverTime) {
  // std::to_string writes six decimals, hence "2.000000" in the expected log.
  Tween tween = FloatTween(10, 1).SetEase(Ease::Linear).SetDelay(0.375f).SetOnStart([&] {
    log.push_back("start " + std::to_string(value));
  });
  EXPECT_EQ(tween.delay(), 0.375f);
  // While the tween waits, the setter isn't called and the value stays as it was.
  EXPECT_EQ(Trace(1), std::vector<float>{0});
  value = 2;  // moved while the tween waits: the tween starts from here
  // 0.5 s in: the delay ended 0.125 s ago, an eighth of the way from 2 to 10.
  EXPECT_EQ(Trace(1), std::vector<float>{3});
  EXPECT_EQ(log, (Log{"start 2.000000"}));
}

TEST_F(TweenTest, ScaledTweensFollowTheTimeScaleAndUnscaledOnesDoNot) {
  float unscaled = 0;
  Tween scaledTween = FloatTween(1, 1).SetEase(Ease::Linear);
  Tween unscaledTween = Tween::To([&] { return unscaled; }, [&](float v) { unscaled = v; }, 1, 1)
                            .SetEase(Ease::Linear)
                            .SetClock(TweenClock::Unscaled)
                            .SetDelay(0.25f);
  EXPECT_EQ(unscaledTween.clock(), TweenClock::Unscaled);
  Time::SetTimeScale(0.5);
  // Half a second passes in real time and a quarter in scaled time. Both values are 0.25: the
  // scaled tween has run 0.25 s, and the unscaled one has spent 0.25 s of its 0.5 s on the delay,
  // which follows the same clock.
  StepFrames(2, kQuarter);
  EXPECT_EQ(value, 0.25f);
  EXPECT_EQ(unscaled, 0.25f);
  // At scale 0 the scaled tween stands still but stays active, while the other gains its full half
  // second.
  Time::SetTimeScale(0);
  StepFrames(2, kQuarter);
  EXPECT_EQ(value, 0.25f);
  EXPECT_EQ(unscaled, 0.75f);
  EXPECT_TRUE(scaledTween);
}

TEST_F(TweenTest, CallbacksRunInStepOrderAndTheTweenHasEndedInOnComplete) {
  // Declared before it is assigned so that the OnComplete lambda, which captures it by reference,
  // tests the finished handle.
  Tween tween;
  tween = FloatTween(1, 0.5f)
              .SetLoops(2)
              .SetOnStart([&] { log.push_back("start"); })
              .SetOnUpdate([&] { log.push_back("update"); })
              .SetOnStepComplete([&] { log.push_back("step"); })
              .SetOnComplete([&] { log.push_back(tween ? "complete while active" : "complete"); });
  StepFrames(4, kQuarter);
  // Each loop takes two frames. OnStart runs once, not per loop, and a frame that ends a loop runs
  // its update before the step.
  EXPECT_EQ(log, (Log{"start", "update", "update", "step", "update", "update", "step", "complete"}));
}

TEST_F(TweenTest, TweensMadeByACallbackDuringTheStepStartNextFrame) {
  // A bar filled to 1 twice, restarting from 0 each time, as a chain of tweens.
  std::vector<std::string> fills;
  std::function<void(int)> fill = [&](int left) {
    value = 0;
    // `left` is captured by value because the call that owns it has returned by the time the tween
    // completes; `fill` lives in the test body and can be taken by reference.
    FloatTween(1, 0.5f).SetEase(Ease::Linear).SetOnComplete([&, left] {
      fills.push_back("filled at frame " + std::to_string(Time::frameCount()));
      if (left > 1) fill(left - 1);
    });
  };
  fill(2);
  // The first tween completes in frame 2, and its callback resets the value and makes the second
  // one. Had that one been stepped in the same frame, the value would already be 0.5.
  StepFrames(2, kQuarter);
  EXPECT_EQ(value, 0) << "the completion restarted the bar after the first tween's last set";
  StepFrames(1, kQuarter);
  EXPECT_EQ(value, 0.5f);
  StepFrames(2, kQuarter);
  EXPECT_EQ(fills, (std::vector<std::string>{"filled at frame 2", "filled at frame 4"}));
}

TEST_F(TweenTest, KillByTargetOrIdEndsOnlyThoseAndCounts) {
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b");
  int completes = 0;
  auto count = [&] { ++completes; };
  // All three move the same float. The value doesn't matter here, only which tweens end.
  FloatTween(1, 1).SetTarget(a).SetOnComplete(count);
  FloatTween(1, 1).SetTarget(a).SetId("open").SetOnComplete(count);
  Tween onB = FloatTween(1, 1).SetTarget(b).SetId(7).SetOnComplete(count);
  EXPECT_TRUE(Tweens::IsTweening(a));
  EXPECT_TRUE(Tweens::IsTweeningId(7));
  // Ids compare as values, so the integer 7 and 7.0 match but the string "7" doesn't.
  EXPECT_TRUE(Tweens::IsTweeningId(7.0));
  EXPECT_FALSE(Tweens::IsTweeningId("7"));

  // An empty id matches nothing, not even the first tween, which was given no id.
  EXPECT_EQ(Tweens::KillById(Value(), true), 0);
  EXPECT_EQ(Tweens::KillByTarget(a, false), 2);
  EXPECT_EQ(completes, 0);
  EXPECT_FALSE(Tweens::IsTweening(a));
  EXPECT_FALSE(Tweens::IsTweeningId("open"));
  EXPECT_TRUE(onB);
  EXPECT_EQ(onB.target(), b);

  // Tween b is completed as well as killed, so this is the one completion counted. Nothing is left
  // for the next call to find.
  EXPECT_EQ(Tweens::KillById(7, true), 1);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(Tweens::KillByTarget(b), 0);
  EXPECT_EQ(Tweens::RunningCount(), 0);
}

TEST_F(TweenTest, AStaleHandleNeverReachesALaterTween) {
  Tween first = FloatTween(1, 0);
  StepFrames(1);
  EXPECT_FALSE(first);
  Tween second = FloatTween(5, 1);  // may take the first one's slot
  // A handle stays bound to the tween it was made for, even if its storage is used again. Killing
  // or configuring through an old one does nothing and doesn't raise, so the second tween keeps
  // one loop and the default ease.
  first.Kill(true);
  first.SetLoops(3).SetEase(Ease::InBack);
  EXPECT_TRUE(second);
  EXPECT_EQ(second.loops(), 1);
  EXPECT_EQ(second.ease(), kDefaultEase);
  EXPECT_FALSE(Tween());
}

TEST_F(TweenTest, ATweenWhoseTargetIsDestroyedIsKilledSilently) {
  ConsoleCapture console;
  GameObject* object = GameObject::Create("target");
  int sets = 0;
  bool completed = false;
  // Counting the setter calls shows whether the tween was stepped, even where the value alone
  // wouldn't tell.
  Tween tween = Tween::To([&] { return value; }, [&](float v) { value = v, ++sets; }, 1, 1)
                    .SetTarget(object)
                    .SetOnComplete([&] { completed = true; });
  StepFrames(1, kQuarter);
  EXPECT_EQ(sets, 1);
  Object::Destroy(object);
  EXPECT_TRUE(Tweens::IsTweening(object));
  StepFrames(1, kQuarter);  // still stepped: the object is destroyed at the end of this frame
  EXPECT_EQ(sets, 2);
  // The target is gone now, so the tween ends without another set, without OnComplete and without
  // a line in the console.
  StepFrames(1, kQuarter);
  EXPECT_FALSE(tween);
  EXPECT_EQ(sets, 2);
  EXPECT_FALSE(completed);
  EXPECT_TRUE(console.lines.empty());

  // Completing such a tween is silent too.
  GameObject* other = GameObject::Create("other");
  Tween second = FloatTween(1, 1).SetTarget(other).SetOnComplete([&] { completed = true; });
  // Destroyed at once, with no step in between for the tween to notice. The kill has to check the
  // target itself, or it would complete a tween on a dead object.
  Object::DestroyImmediate(other);
  second.Kill(true);
  EXPECT_FALSE(completed);
  EXPECT_FALSE(second);
}

TEST_F(TweenTest, AFailingCallbackIsLoggedAndEveryTweenStepsOn) {
  ConsoleCapture console;
  float other = 0;
  // The value is set before OnUpdate runs, so it still reaches 0.5 although the callback throws in
  // each frame.
  Tween failing = FloatTween(1, 1).SetEase(Ease::Linear).SetOnUpdate([] {
    throw InvalidOperationException("broken update");
  });
  Tween::To([] { return 0.0f; }, [](float) { throw std::runtime_error("broken setter"); }, 1, 1);
  Tween::To([&] { return other; }, [&](float v) { other = v; }, 1, 1).SetEase(Ease::Linear);
  StepFrames(2, kQuarter);
  EXPECT_EQ(value, 0.5f);
  EXPECT_EQ(other, 0.5f);
  EXPECT_TRUE(failing);
  // Two failing tweens over two frames give four entries: a failure neither ends its own tween nor
  // stops those after it. Within a frame they are logged in the order the tweens were made.
  ASSERT_EQ(console.Count(LogType::Exception), 4u);
  EXPECT_NE(console.lines[0].text.find("broken update"), std::string::npos);
  EXPECT_NE(console.lines[1].text.find("broken setter"), std::string::npos);
}

TEST_F(TweenTest, ACurveEasesByItsValueAtTheNormalizedTime) {
  // Up to the end by half time, back to the start at the end.
  const AnimationCurve curve({{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}});
  Tween tween = FloatTween(8, 2).SetEase(curve);
  EXPECT_EQ(tween.ease(), Ease::INTERNAL_Custom);
  // Frames of 0.5 s over 2 s sample the curve at 0.25, 0.5, 0.75 and 1. The curve has the last
  // word on the value, so the tween finishes at 0 and not at its end value of 8.
  EXPECT_EQ(Trace(4, 0.5), (std::vector<float>{8 * curve.Evaluate(0.25f), 8, 8 * curve.Evaluate(0.75f), 0}));
}

TEST_F(TweenTest, SnappingRoundsEverySetValue) {
  Vector2 position;
  // Each component is rounded by itself: (1.25, -1.25) becomes (1, -1).
  Tween::To([&] { return position; }, [&](Vector2 v) { position = v; }, Vector2{10, -10}, 1)
      .SetEase(Ease::Linear)
      .SetSnapping(true);
  FloatTween(10, 1).SetEase(Ease::Linear).SetSnapping(true);
  StepFrames(1, 0.125);
  EXPECT_EQ(value, 1);  // 1.25
  EXPECT_EQ(position, (Vector2{1, -1}));
  // Now 0.375 s in. The value comes from the elapsed time, not from adding to the rounded value of
  // the frame before.
  StepFrames(2, 0.125);
  EXPECT_EQ(value, 4);  // 3.75
}

TEST_F(TweenTest, VectorsColoursAndRotationsMoveToTheirEnds) {
  Vector3 v3{1, 2, 3};
  Vector4 v4;
  Color color = Color::White();
  Quaternion rotation;
  Tween::To([&] { return v3; }, [&](Vector3 v) { v3 = v; }, Vector3{3, 2, 1}, 1).SetEase(Ease::Linear);
  Tween::To([&] { return v4; }, [&](Vector4 v) { v4 = v; }, Vector4{4, 4, 4, 4}, 1).SetEase(Ease::Linear);
  Tween::To([&] { return color; }, [&](Color c) { color = c; }, Color::Clear(), 1).SetEase(Ease::Linear);
  Tween::To([&] { return rotation; }, [&](Quaternion q) { rotation = q; }, Quaternion::Euler(0, 0, 90), 1)
      .SetEase(Ease::Linear);
  // Halfway, each component is the mean of its start and end: v3 goes from (1, 2, 3) to (3, 2, 1)
  // and meets at 2 in all three. Rotations are compared approximately because their sines and
  // cosines aren't exact.
  StepFrames(1, 0.5);
  EXPECT_EQ(v3, (Vector3{2, 2, 2}));
  EXPECT_EQ(v4, (Vector4{2, 2, 2, 2}));
  EXPECT_EQ(color, (Color{0.5f, 0.5f, 0.5f, 0.5f}));
  EXPECT_TRUE(Approximately(rotation, Quaternion::Euler(0, 0, 45)));
  StepFrames(1, 0.5);
  EXPECT_TRUE(Approximately(rotation, Quaternion::Euler(0, 0, 90)));
}

TEST_F(TweenTest, BlendableColourTweensAddUp) {
  Color color = Color::Black();
  auto get = [&] { return color; };
  auto set = [&](Color c) { color = c; };
  // A blendable tween adds its change since the last step to the current colour instead of writing
  // a colour of its own, so several can share one target.
  Tween::ToBlendable(get, set, Color{1, 0, 0, 1}, 1).SetEase(Ease::Linear);
  StepFrames(1, kQuarter);
  // Starts next frame, after the red one's step has made red 0.5: its change is blue alone.
  Tween::ToBlendable(get, set, Color{0.5f, 0, 1, 1}, 1).SetEase(Ease::Linear);
  StepFrames(2, kQuarter);
  EXPECT_EQ(color, (Color{0.75f, 0, 0.5f, 1})) << "a plain colour tween would hold red at 0.5";
  // After five frames both have run their full second. Red gained 1 from the first tween and blue
  // 1 from the second, with neither undoing the other.
  StepFrames(2, kQuarter);
  EXPECT_EQ(color, (Color{1, 0, 1, 1}));
}

TEST_F(TweenTest, AGradientTweenSetsTheGradientsColourAtTheProgress) {
  Color color = Color::White();
  const ColorGradient redToBlue({{Color{1, 0, 0, 1}, 0}, {Color{0, 0, 1, 1}, 1}}, {});
  // No getter is needed, since the colour comes from the gradient alone. The second yoyo loop
  // walks the gradient backwards and ends on red.
  Tween::ToGradient([&](Color c) { color = c; }, redToBlue, 1).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
  std::vector<Color> seen;
  for (int i = 0; i < 4; ++i) {
    StepFrames(1, 0.5);
    seen.push_back(color);
  }
  const Color half{0.5f, 0, 0.5f, 1}, blue{0, 0, 1, 1}, red{1, 0, 0, 1};
  EXPECT_EQ(seen, (std::vector<Color>{half, blue, half, red}));
}

TEST_F(TweenTest, ATextTweenTypesTheEndTextOverTheOldOne) {
  std::string text = "1234";
  Tween::ToText([&] { return text; }, [&](std::string t) { text = std::move(t); }, "<b>ab</b>", 1)
      .SetEase(Ease::Linear);
  std::vector<std::string> seen;
  for (int i = 0; i < 4; ++i) {
    StepFrames(1, kQuarter);
    seen.push_back(text);
  }
  // Progress runs over the longer visible text, here 4 characters; tags don't count. At a quarter
  // "a" is typed and "1" is gone, with the bold tag closed early to keep the markup whole. After
  // the new text is complete, the rest of the old one still shrinks.
  EXPECT_EQ(seen, (std::vector<std::string>{"<b>a</b>234", "<b>ab</b>34", "<b>ab</b>4", "<b>ab</b>"}));
}

TEST_F(TweenTest, ATextTweenEndsOnExactlyTheEndTextWhateverTagsTheOldOneHad) {
  struct Case {
    const char* start;
    const char* end;
  };
  // The old text may hold tags, or the new one may be empty. Neither may leave characters or stray
  // tags behind at the end.
  const Case cases[] = {{"<b>hello</b>", "xyz"}, {"<i>a</i><b>b</b>", "<b>cd</b>"}, {"abc", ""}};
  for (const Case& c : cases) {
    std::string text = c.start;
    Tween::ToText([&] { return text; }, [&](std::string t) { text = std::move(t); }, c.end, 1).SetEase(Ease::Linear);
    // One frame more than the duration needs, so the text must also stay put after the end.
    StepFrames(5, kQuarter);
    EXPECT_EQ(text, c.end) << c.start;
  }
}

TEST_F(TweenTest, MakingATweenNeedsAGetterAndASetter) {
  // The empty functions have explicit types so that the float overload can be chosen; the error
  // comes when the tween is made, before any step could call them.
  EXPECT_THROW(Tween::To(std::function<float()>(), [](float) {}, 1, 1), ArgumentNullException);
  EXPECT_THROW(Tween::To([] { return 0.0f; }, std::function<void(float)>(), 1, 1), ArgumentNullException);
}

TEST(TweenEngineTest, TweensEndSilentlyWithTheirEngineAndANewEngineStartsWithNone) {
  Console::Reset();
  bool completed = false;
  Tween tween;
  {
    // The engine is declared before `value`, so it is destroyed after it. Ending the tween must
    // therefore not touch the getter or setter, whose captured variable is already gone.
    Engine engine;
    float value = 0;
    tween = Tween::To([&] { return value; }, [&](float v) { value = v; }, 1, 1).SetOnComplete([&] {
      completed = true;
    });
    engine.Tick(0.25);
    EXPECT_EQ(Tweens::RunningCount(), 1);
  }
  EXPECT_FALSE(completed);
  // The handle outlives its engine and simply tests false. The same holds further down, once
  // another engine has made a tween of its own.
  EXPECT_FALSE(tween);
  Engine engine;
  EXPECT_EQ(Tweens::RunningCount(), 0);
  float value = 0;
  Tween::To([&] { return value; }, [&](float v) { value = v; }, 1, 0.25f).SetEase(Ease::Linear);
  // A single tick of 0.25 s covers the whole duration, so the new engine steps its own tween to
  // the end.
  engine.Tick(0.25);
  EXPECT_EQ(value, 1);
  EXPECT_FALSE(tween);
}

TEST(TweenEngineTest, MakingATweenWithoutAnEngineRaises) {
  float value = 0;
  // No engine exists in this test, so there is nothing to hold the tween, and making one raises
  // instead of returning a dead handle.
  EXPECT_THROW(Tween::To([&] { return value; }, [&](float v) { value = v; }, 1, 1), InvalidOperationException);
}

}  // namespace
}  // namespace kova::platform
