/*
 * Pins when routines start, wait, resume and end. A host component starts a coroutine, which runs
 * at once to its first wait and is then resumed by stepped frames. Steps write their frame number
 * into the log, and a probe inside the coroutine writes "gone" when its frame is destroyed, so the
 * log shows both timing and cleanup. Handles are checked beside the log to see whether a routine
 * still counts as running.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/core/main_thread_queue.h"
#include "platform/testing.h"
#include "tests/platform/engine/recorder.h"

namespace kova::platform {
namespace {

using testing::ConsoleCapture;
using testing::EngineFixture;
using testing::Log;

struct Host : Behaviour {};

// Writes "gone" when the routine frame holding it is destroyed.
struct FrameProbe {
  Log* log;
  ~FrameProbe() { log->push_back("gone"); }
};

// The members are public because test bodies live in derived classes, and their lambdas reach the
// fixture through a plain RoutineTest reference, which protected access would forbid.
class RoutineTest : public EngineFixture {
 public:
  void SetUp() override {
    EngineFixture::SetUp();
    object = GameObject::Create("Host");
    host = object->AddComponent<Host>();
  }
  GameObject* object = nullptr;
  Host* host = nullptr;
  Log log;
};

Routine Steps(Log& log, int count) {
  // Built only once the body runs, so a routine that never starts writes no "gone".
  FrameProbe probe{&log};
  // With a count of 0 there is no wait at all, and the routine ends inside the call that starts
  // it.
  for (int i = 0; i < count; ++i) {
    log.push_back("step " + std::to_string(i) + " frame " + std::to_string(Time::frameCount()));
    co_await NextFrame{};
  }
  log.push_back("done");
}

TEST_F(RoutineTest, FirstStepRunsInsideTheStartCallAndLaterStepsOnePerFrame) {
  StepFrames(2);
  const RoutineHandle handle = host->StartRoutine(Steps(log, 3));
  EXPECT_EQ(log, (Log{"step 0 frame 2"}));
  EXPECT_TRUE(handle);
  StepFrames(3);
  // Started in frame 2 with three steps, it writes one step in each of frames 2, 3 and 4, and
  // finishes in frame 5.
  EXPECT_EQ(log, (Log{"step 0 frame 2", "step 1 frame 3", "step 2 frame 4", "done", "gone"}));
  EXPECT_FALSE(handle);
}

TEST_F(RoutineTest, StoppingOrAwaitingAnEndedRoutineIsHarmless) {
  const RoutineHandle ended = host->StartRoutine(Steps(log, 0));
  EXPECT_FALSE(ended.IsRunning());
  host->StopRoutine(ended);
  // A default handle refers to no routine, and stopping it must be accepted too.
  host->StopRoutine(RoutineHandle());
  // The lambda captures nothing and takes parameters instead: those are stored in the coroutine's
  // frame, while captures would stay in the closure object.
  auto waiter = [](RoutineHandle other, Log& log) -> Routine {
    co_await other;
    log.push_back("went on at once");
  };
  host->StartRoutine(waiter(ended, log));
  EXPECT_EQ(log, (Log{"done", "gone", "went on at once"}));
  Object::DestroyImmediate(object);
  StepFrames(1);  // frees the host; the handle still answers
  EXPECT_FALSE(ended);
}

Routine WaitThenMark(double seconds, bool realtime, int& resumedAt) {
  if (realtime) {
    co_await WaitForSecondsRealtime{seconds};
  } else {
    co_await WaitForSeconds{seconds};
  }
  resumedAt = Time::frameCount();
}

TEST_F(RoutineTest, WaitsForSecondsAgainstTheFrameTime) {
  struct Case {
    double frameTime;
    double seconds;
    double timeScale;
    bool realtime;
    int framesLater;  // frame of the resume minus frame of the start
  };
  // With frames of 0.1, a wait of 0.25 is over at 0.3, the third frame. At scale 0.5 each frame
  // adds 0.05, so it takes five.
  const Case cases[] = {
      {0.1, 0.25, 1, false, 3},
      {0.1, 0.3, 1, false, 3},  // an exact multiple of the frame time
      {1.0 / 60, 0.5, 1, false, 30},
      {0.1, 0, 1, false, 1},  // waiting no time still waits for a later frame
      {0.1, 0.25, 0.5, false, 5},
      {0.1, 0.25, 0, true, 3},  // real time ignores the time scale
  };
  for (const Case& c : cases) {
    Time::SetTimeScale(c.timeScale);
    // Runs one frame with the row's scale and length first, so the wait starts from a settled
    // clock.
    StepFrames(1, c.frameTime);
    const int start = Time::frameCount();
    int resumedAt = -1;
    host->StartRoutine(WaitThenMark(c.seconds, c.realtime, resumedAt));
    // The cap ends the loop if the routine never resumes. resumedAt then stays -1, and the
    // comparison fails instead of hanging.
    for (int i = 0; i < 100 && resumedAt < 0; ++i) StepFrames(1, c.frameTime);
    EXPECT_EQ(resumedAt - start, c.framesLater) << "frame " << c.frameTime << " wait " << c.seconds << " scale "
                                                << c.timeScale << " realtime " << c.realtime;
  }
}

TEST_F(RoutineTest, RoutinesStopWhenTheirHostGoesAway) {
  struct Case {
    const char* what;
    std::function<void(RoutineTest&, const RoutineHandle&)> stop;
  };
  const Case cases[] = {
      {"deactivate", [](RoutineTest& t, const RoutineHandle&) { t.object->SetActive(false); }},
      {"parent deactivated",
       [](RoutineTest& t, const RoutineHandle&) {
         // The host's own active flag is not touched here; it goes inactive only through its
         // parent.
         GameObject* parent = GameObject::Create("Parent");
         t.object->transform()->SetParent(parent->transform());
         parent->SetActive(false);
       }},
      {"destroy host", [](RoutineTest& t, const RoutineHandle&) { Object::DestroyImmediate(t.host); }},
      {"destroy object", [](RoutineTest& t, const RoutineHandle&) { Object::DestroyImmediate(t.object); }},
      {"stop by handle", [](RoutineTest& t, const RoutineHandle& h) { t.host->StopRoutine(h); }},
      {"stop all", [](RoutineTest& t, const RoutineHandle&) { t.host->StopAllRoutines(); }},
  };
  for (const Case& c : cases) {
    // Each row needs a new host, since earlier rows leave theirs inactive or destroyed.
    object = GameObject::Create("Host");
    host = object->AddComponent<Host>();
    log.clear();
    const RoutineHandle handle = host->StartRoutine(Steps(log, 5));
    StepFrames(1);
    c.stop(*this, handle);
    // The start was one frame before the stop, hence the minus 1. The "gone" must be there
    // already, without a further frame.
    EXPECT_EQ(log, (Log{"step 0 frame " + std::to_string(Time::frameCount() - 1),
                        "step 1 frame " + std::to_string(Time::frameCount()), "gone"}))
        << c.what;
    EXPECT_FALSE(handle) << c.what;
    // A routine that was merely paused would write more steps in these frames.
    StepFrames(2);
    EXPECT_EQ(log.size(), 3u) << c.what;
  }
}

TEST_F(RoutineTest, DisablingTheHostKeepsItsRoutinesRunning) {
  const RoutineHandle handle = host->StartRoutine(Steps(log, 5));
  host->SetEnabled(false);
  StepFrames(2);
  // Step 0 ran at the start and steps 1 and 2 in the two frames. Disabling the component, unlike
  // deactivating its object, stops nothing.
  EXPECT_EQ(log.size(), 3u);
  EXPECT_TRUE(handle);
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectRunsNothingAndLogsAnError) {
  ConsoleCapture console;
  object->SetActive(false);
  const RoutineHandle handle = host->StartRoutine(Steps(log, 2));
  EXPECT_FALSE(handle);
  // Not even the first step ran, and the probe was never built, so there is no "gone" either.
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(console.Count(LogType::Error), 1u);
}

TEST_F(RoutineTest, ARoutineThatDestroysItsHostRunsOnToItsNextWaitThenEnds) {
  auto selfDestroying = [](RoutineTest& t) -> Routine {
    FrameProbe probe{&t.log};
    // The routine is running while its host dies, so its frame has to survive until the next
    // co_await, or the lines after this one would use freed locals.
    Object::DestroyImmediate(t.object);
    t.log.push_back("after destroy");
    co_await NextFrame{};
    t.log.push_back("never");
  };
  host->StartRoutine(selfDestroying(*this));
  StepFrames(2);
  EXPECT_EQ(log, (Log{"after destroy", "gone"}));
}

TEST_F(RoutineTest, AnEscapingExceptionIsLoggedAndEndsTheRoutine) {
  ConsoleCapture console;
  auto failing = [](Log& log) -> Routine {
    FrameProbe probe{&log};
    // Waiting first makes the exception escape during a frame, not inside StartRoutine.
    co_await NextFrame{};
    throw KeyNotFoundException("no such key");
  };
  const RoutineHandle handle = host->StartRoutine(failing(log));
  StepFrames(1);
  EXPECT_FALSE(handle);
  // Unwinding destroys the probe, so locals are cleaned up on failure as well.
  EXPECT_EQ(log, (Log{"gone"}));
  ASSERT_EQ(console.lines.size(), 1u);
  EXPECT_EQ(console.lines[0].type, LogType::Exception);
  EXPECT_EQ(console.lines[0].text, "KeyNotFoundException: no such key");
}

Routine Child(Log& log, bool fail) {
  log.push_back("child start");
  co_await NextFrame{};
  if (fail) throw FormatException("child failed");
  log.push_back("child end");
}

TEST_F(RoutineTest, ASubRoutineRunsInsideItsParentAndPassesItsExceptionUp) {
  auto parent = [](Log& log) -> Routine {
    log.push_back("parent start");
    // Awaiting a routine runs it at once up to its own first wait, so "child start" appears before
    // StartRoutine returns.
    co_await Child(log, false);
    log.push_back("parent after child");
    try {
      // The second child starts in the same frame in which the first one ended.
      co_await Child(log, true);
    } catch (const FormatException& e) {
      log.push_back(std::string("caught ") + e.Message());
    }
    co_await NextFrame{};
    log.push_back("parent end");
  };
  const RoutineHandle handle = host->StartRoutine(parent(log));
  EXPECT_EQ(log, (Log{"parent start", "child start"}));
  StepFrames(1);
  EXPECT_EQ(log, (Log{"parent start", "child start", "child end", "parent after child", "child start"}));
  // In frame 2 the child throws and the parent catches it, then waits. In frame 3 the parent ends.
  StepFrames(2);
  EXPECT_EQ(log.back(), "parent end");
  EXPECT_EQ(log[5], "caught child failed");
  EXPECT_FALSE(handle);
}

TEST_F(RoutineTest, StoppingAParentDestroysTheSubRoutineItAwaits) {
  auto parent = [](Log& log) -> Routine {
    FrameProbe probe{&log};
    co_await Steps(log, 10);
  };
  const RoutineHandle handle = host->StartRoutine(parent(log));
  host->StopRoutine(handle);
  // Two probes exist, one in the parent and one in the awaited routine, so stopping the parent
  // must write "gone" twice.
  EXPECT_EQ(log, (Log{"step 0 frame 0", "gone", "gone"}));
}

// Has no work of its own; the test finishes it by calling Complete.
struct Download : AsyncOperation {};

TEST_F(RoutineTest, AnAwaitedOperationResumesInTheRoutineStepOfTheFrameItFinishedIn) {
  auto download = std::make_shared<Download>();
  // The operation is passed by value, so the coroutine's frame shares ownership while it waits.
  auto waiter = [](std::shared_ptr<Download> op, Log& log) -> Routine {
    co_await op;
    log.push_back("resumed in frame " + std::to_string(Time::frameCount()));
    co_await op;  // done: goes on at once
    log.push_back("again");
  };
  host->StartRoutine(waiter(download, log));
  StepFrames(3);
  EXPECT_TRUE(log.empty());
  // The worker only posts. Complete runs on the main thread in the queue step, which comes before
  // the routine step, so the waiter resumes in that same frame.
  std::thread worker([download] { MainThreadQueue::Post([download] { download->Complete(); }); });
  // Joining first guarantees that the post is queued before frame 4 begins.
  worker.join();
  StepFrames(1);
  EXPECT_EQ(log, (Log{"resumed in frame 4", "again"}));
  EXPECT_EQ(download->progress(), 1.0f);
}

TEST_F(RoutineTest, WaitUntilAndWaitingForAnotherRoutine) {
  bool ready = false;
  auto gate = [](bool& ready, Log& log) -> Routine {
    co_await WaitUntil{[&ready] { return ready; }};
    log.push_back("gate open in frame " + std::to_string(Time::frameCount()));
  };
  const RoutineHandle gateHandle = host->StartRoutine(gate(ready, log));
  auto follower = [](RoutineHandle other, Log& log) -> Routine {
    co_await other;
    log.push_back("follower in frame " + std::to_string(Time::frameCount()));
  };
  host->StartRoutine(follower(gateHandle, log));
  StepFrames(2);
  // Set after frame 2, so the condition is first seen true in frame 3. The follower resumes in
  // that frame too, with no extra delay.
  ready = true;
  StepFrames(2);
  EXPECT_EQ(log, (Log{"gate open in frame 3", "follower in frame 3"}));
}

TEST_F(RoutineTest, EndOfFrameWaitsResumeAfterLateUpdateOfTheSameFrame) {
  testing::Recorder* recorder = testing::Recorder::On(object, log);
  auto atEnd = [](Log& log) -> Routine {
    for (int i = 0; i < 2; ++i) {
      co_await WaitForEndOfFrame{};
      log.push_back("end of frame " + std::to_string(Time::frameCount()));
    }
  };
  // Gets the recorder's Start out of the way, so the log below holds only updates.
  StepFrames(1);
  recorder->onUpdate = [&] {
    // Clears the action so that the routine starts once. The recorder runs a copy, so the closure
    // in use stays intact.
    recorder->onUpdate = nullptr;
    host->StartRoutine(atEnd(log));
  };
  log.clear();
  // The routine starts in the Update of frame 2, and its first wait ends in that frame. The second
  // wait, begun at the end of frame 2, must last until the end of frame 3.
  StepFrames(2);
  EXPECT_EQ(log, (Log{"Host.Update", "Host.LateUpdate", "end of frame 2", "Host.Update", "Host.LateUpdate",
                      "end of frame 3"}));
}

}  // namespace
}  // namespace kova::platform
