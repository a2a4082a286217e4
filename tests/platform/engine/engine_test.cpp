/*
 * Pins the order of work inside one frame, the clocks, and how an engine starts and ends.
 * Recorders, hooks and routines write into one shared log, so comparing that log checks their
 * order across all of them. Setup lines are cleared before the frame under test. The lifetime
 * tests build their own Engine, because a second one cannot exist beside the first.
 */
#include <gtest/gtest.h>

#include "platform/core/main_thread_queue.h"
#include "platform/testing.h"
#include "tests/platform/engine/recorder.h"

namespace kova::platform {
namespace {

using testing::EngineFixture;
using testing::Log;
using testing::Recorder;

class FrameOrderTest : public EngineFixture {
 protected:
  Log log;
  // Each hook runs after its step's own work, so a "hook.X" line in the log closes step X.
  void HookEveryStep() {
    const std::pair<FrameStep, const char*> steps[] = {
        {FrameStep::Clocks, "Clocks"},         {FrameStep::MainThreadQueue, "MainThreadQueue"},
        {FrameStep::Input, "Input"},           {FrameStep::Start, "Start"},
        {FrameStep::Update, "Update"},         {FrameStep::Routines, "Routines"},
        {FrameStep::Tweens, "Tweens"},         {FrameStep::LateUpdate, "LateUpdate"},
        {FrameStep::Render, "Render"},         {FrameStep::EndOfFrame, "EndOfFrame"},
        {FrameStep::Destroy, "Destroy"},
    };
    for (const auto& [step, name] : steps) {
      // The closure owns a copy of the name, since the table it is read from is gone when the
      // frame runs.
      engine().AddFrameHook(step, [this, name = std::string(name)] { log.push_back("hook." + name); });
    }
  }
};

// The coroutine keeps only a reference to the log, so the log must outlive the routine.
Routine FrameWatcher(Log& log) {
  log.push_back("routine.first");
  co_await NextFrame{};
  log.push_back("routine.next");
  co_await WaitForEndOfFrame{};
  log.push_back("routine.endOfFrame");
}

TEST_F(FrameOrderTest, OneFrameRunsEveryStepInOrder) {
  HookEveryStep();
  Recorder* recorder = Recorder::On(GameObject::Create("A"), log);
  // The part up to the first co_await runs inside this call. Its "routine.first" is therefore
  // removed by the clear below, along with Awake and OnEnable.
  recorder->StartRoutine(FrameWatcher(log));
  // Destroy is deferred: A still goes through the rest of the frame, and its OnDisable and
  // OnDestroy come in the Destroy step.
  recorder->onLateUpdate = [&] { Object::Destroy(recorder->gameObject()); };
  MainThreadQueue::Post([&] { log.push_back("posted"); });
  log.clear();
  StepFrames(1);
  EXPECT_EQ(log, (Log{"hook.Clocks", "posted", "hook.MainThreadQueue", "hook.Input", "A.Start", "hook.Start", "A.Update",
                      "hook.Update", "routine.next", "hook.Routines", "hook.Tweens", "A.LateUpdate", "hook.LateUpdate",
                      "hook.Render", "routine.endOfFrame", "hook.EndOfFrame", "A.OnDisable", "A.OnDestroy",
                      "hook.Destroy"}));
}

TEST_F(FrameOrderTest, UpdatesRunInCreationOrderAcrossObjects) {
  GameObject* first = GameObject::Create("first");
  GameObject* second = GameObject::Create("second");
  // Attached in a different order than the objects were made, which shows that the creation order
  // of components counts, not that of their objects.
  Recorder::On(second, log, "s1");
  Recorder::On(first, log, "f1");
  Recorder::On(second, log, "s2");
  // Uses up the Start callbacks, so the next frame holds nothing but updates.
  StepFrames(1);
  log.clear();
  StepFrames(1);
  EXPECT_EQ(log, (Log{"s1.Update", "f1.Update", "s2.Update", "s1.LateUpdate", "f1.LateUpdate", "s2.LateUpdate"}));
}

TEST_F(FrameOrderTest, HooksAddedOrRemovedDuringTheirStepTakeEffectNextFrame) {
  FrameHookId second = 0;
  const FrameHookId first = engine().AddFrameHook(FrameStep::Render, [&] {
    log.push_back("first");
    // The value 0 means not added yet, so the hook is added once. Frame 1 logs "first" alone, and
    // frame 2 adds "first" and "second".
    if (second == 0) second = engine().AddFrameHook(FrameStep::Render, [&] { log.push_back("second"); });
  });
  StepFrames(1);
  EXPECT_EQ(log, (Log{"first"}));
  StepFrames(1);
  EXPECT_EQ(log, (Log{"first", "first", "second"}));
  engine().RemoveFrameHook(first);
  // This hook stays, so in the next frame it removes an id that is already gone, which has to pass
  // without effect.
  engine().AddFrameHook(FrameStep::Render, [&] { engine().RemoveFrameHook(second); });
  log.clear();
  StepFrames(1);
  EXPECT_EQ(log, (Log{"second"}));  // it ran before the later hook of its step removed it
  StepFrames(1);
  EXPECT_EQ(log, (Log{"second"}));
}

TEST_F(FrameOrderTest, AnExceptionInAHookIsLoggedAndTheFrameGoesOn) {
  testing::ConsoleCapture console;
  // Input comes before Update, so A.Update in the log proves that the frame continued past the
  // throwing hook.
  engine().AddFrameHook(FrameStep::Input, [] { throw NotSupportedException("no input"); });
  Recorder::On(GameObject::Create("A"), log);
  StepFrames(1);
  EXPECT_EQ(console.Count(LogType::Exception), 1u);
  EXPECT_NE(std::find(log.begin(), log.end(), "A.Update"), log.end());
}

class EngineClockTest : public EngineFixture {};

TEST_F(EngineClockTest, FramesAdvanceScaledAndUnscaledClocks) {
  struct Case {
    double timeScale;
    double frameTime;
    int frames;
    double time, unscaledTime, deltaTime;
  };
  // Row two: four frames of 0.1 give 0.4 unscaled; at scale 0.5 each adds 0.05, so scaled time is
  // 0.2.
  const Case cases[] = {
      {1, 0.1, 3, 0.3, 0.3, 0.1},
      {0.5, 0.1, 4, 0.2, 0.4, 0.05},
      {0, 0.25, 2, 0, 0.5, 0},
      {-3, 0.25, 2, 0, 0.5, 0},  // negative scales count as 0
  };
  for (const Case& c : cases) {
    // Both clocks restart for each row, while the frame count is compared as a difference from
    // startFrame.
    SetEngineTime(0);
    Time::SetTimeScale(c.timeScale);
    const int startFrame = Time::frameCount();
    StepFrames(c.frames, c.frameTime);
    EXPECT_NEAR(Time::time(), c.time, 1e-9) << "scale " << c.timeScale;
    EXPECT_NEAR(Time::unscaledTime(), c.unscaledTime, 1e-9) << "scale " << c.timeScale;
    EXPECT_NEAR(Time::deltaTime(), c.deltaTime, 1e-9) << "scale " << c.timeScale;
    EXPECT_NEAR(Time::unscaledDeltaTime(), c.frameTime, 1e-9);
    EXPECT_EQ(Time::frameCount(), startFrame + c.frames);
  }
  SetRealTime(42.5);
  EXPECT_EQ(Time::realtimeSinceStartup(), 42.5);
}

class EngineLifetimeTest : public ::testing::Test {};

TEST_F(EngineLifetimeTest, OneEngineAtATimeAndDestroyingItDestroysEverything) {
  Log log;
  Ref<GameObject> child;
  Ref<TextAsset> asset;
  {
    Engine engine;
    EXPECT_THROW(Engine second, InvalidOperationException);
    EXPECT_EQ(&Engine::Current(), &engine);
    GameObject* parent = GameObject::Create("P");
    GameObject* kid = GameObject::Create("C");
    kid->transform()->SetParent(parent->transform());
    Recorder::On(parent, log);
    Recorder::On(kid, log);
    child = kid;
    // The asset belongs to no game object, so its Ref can turn false only through the engine's own
    // end.
    asset = Object::Create<TextAsset>("t", std::vector<std::uint8_t>{});
    log.clear();
  }
  EXPECT_FALSE(Engine::HasCurrent());
  EXPECT_EQ(log, (Log{"P.OnDisable", "C.OnDisable", "P.OnDestroy", "C.OnDestroy"}));
  EXPECT_FALSE(child);
  EXPECT_FALSE(asset);
  EXPECT_THROW(Engine::Current(), InvalidOperationException);
}

TEST_F(EngineLifetimeTest, QuitRunsQuitCallbacksThenDestroysAndLaterFramesDoNothing) {
  Log log;
  Engine engine;
  Recorder* recorder = Recorder::On(GameObject::Create("A"), log);
  engine.AddQuitCallback([&] { log.push_back("quitting"); });
  // Quitting from inside Update does not cut the frame short: LateUpdate still runs before the
  // quit callbacks and the destruction.
  recorder->onUpdate = [&] { engine.Quit(); };
  engine.Tick(0.1);
  EXPECT_TRUE(engine.HasQuit());
  EXPECT_EQ(log, (Log{"A.Awake", "A.OnEnable", "A.Start", "A.Update", "A.LateUpdate", "A.OnApplicationQuit",
                      "quitting", "A.OnDisable", "A.OnDestroy"}));
  engine.Tick(0.1);
  // A second Quit must not repeat the callbacks: the log keeps its 9 entries, and the frame count
  // stays at 1.
  engine.Quit();
  EXPECT_EQ(Time::frameCount(), 1);
  EXPECT_EQ(log.size(), 9u);
}

}  // namespace
}  // namespace kova::platform
