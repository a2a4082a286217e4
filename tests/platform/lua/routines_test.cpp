// Script routines across frames on a host component, and the per-frame looper.
#include <gtest/gtest.h>

#include "platform/engine.h"
#include "tests/platform/lua/lua_fixture.h"

namespace kova::platform::testing {
namespace {

class RoutineFixture : public LuaEngineFixture {
 protected:
  // The looper sits on a GameObject of its own, so a test can deactivate or destroy the routines'
  // host without touching anything else. It is given the state before OpenLuaRoutines connects the
  // script functions to it.
  void SetUp() override {
    LuaEngineFixture::SetUp();
    BindAnimals(L());
    client = GameObject::Create("LuaEngineClient");
    looper = client->AddComponent<LuaLooper>();
    looper->SetState(*state);
    OpenLuaRoutines(L(), *looper);
    // This log is a Lua global that the routines write through note; the fixture's C++ log, which
    // collects errors, is a separate thing.
    Run("log = {}; function note(s) log[#log + 1] = s end");
  }
  std::string Log() { return Eval<std::string>("table.concat(log, ' ')"); }

  GameObject* client = nullptr;
  LuaLooper* looper = nullptr;
};

TEST_F(RoutineFixture, RoutinesWaitForFramesAndSeconds) {
  Run("co = coroutine.start(function(a, b)"
      "  note('start ' .. a .. b); coroutine.step(); note('frame');"
      "  coroutine.wait(0.49); note('waited'); coroutine.step(3); note('three'); coroutine.yield(); note('end')"
      "end, 'x', 'y')");
  EXPECT_EQ(Log(), "start xy");  // the first step runs inside the start
  EXPECT_EQ(Eval<std::string>("type(co)"), "thread");
  StepFrames();
  EXPECT_EQ(Log(), "start xy frame");
  StepFrames(29);  // 29/60 s since the wait began: not yet
  EXPECT_EQ(Log(), "start xy frame");
  // At 60 frames a second, 0.49 s is 29.4 frames: after 29 frames 0.483 s have passed, and the
  // thirtieth brings it to 0.5 s.
  StepFrames();
  EXPECT_EQ(Log(), "start xy frame waited");
  // step(3) resumes on the third frame, so two frames change nothing.
  StepFrames(2);
  EXPECT_EQ(Log(), "start xy frame waited");
  StepFrames();
  EXPECT_EQ(Log(), "start xy frame waited three");
  // A bare coroutine.yield() is resumed on the next frame, like a step of one.
  StepFrames();
  EXPECT_EQ(Log(), "start xy frame waited three end");
  Run("coroutine.stop(co)");  // ended already: harmless
}

TEST_F(RoutineFixture, StoppedRoutinesGoNoFurther) {
  Run("a = coroutine.start(function() coroutine.wait(0.1) note('a') end)"
      "b = coroutine.start(function() coroutine.step(2) note('b') end)");
  Run("coroutine.stop(a)");
  // Twenty frames are a third of a second, well past the 0.1 s that a would have waited.
  StepFrames(20);
  EXPECT_EQ(Log(), "b");
  // A routine may stop itself: 'self' is noted before the stop, and once it waits in step it is
  // not resumed.
  Run("coroutine.start(function() note('self'); coroutine.stop(coroutine.running()); coroutine.step(); note('never') end)");
  StepFrames(3);
  EXPECT_EQ(Log(), "b self");
}

TEST_F(RoutineFixture, AFailingRoutineIsReportedWithItsTraceback) {
  state->DoString("function boom() error('routine broke') end\n"
                  "coroutine.start(function() coroutine.step() boom() note('after') end)",
                  "@routine.lua");
  // The error lies behind a step, so the start itself succeeds and nothing is reported yet.
  EXPECT_TRUE(log.errors.empty());
  StepFrames(2);
  // The second frame shows that a failed routine is not resumed and reported again.
  ASSERT_EQ(log.errors.size(), 1u);
  EXPECT_NE(log.errors[0].find("routine.lua:1: routine broke"), std::string::npos) << log.errors[0];
  EXPECT_NE(log.errors[0].find("in function 'boom'"), std::string::npos) << log.errors[0];
  EXPECT_EQ(Log(), "");
}

TEST_F(RoutineFixture, RoutinesEndWithTheirHost) {
  Run("coroutine.start(function() while true do coroutine.step() note('tick') end end)");
  StepFrames(2);
  EXPECT_EQ(Log(), "tick tick");
  client->SetActive(false);  // a deactivated host stops its routines
  StepFrames(2);
  EXPECT_EQ(Log(), "tick tick");
  // Starting on an inactive host returns nil and does not run the body, though the first step
  // would otherwise run inside the start.
  EXPECT_TRUE(Eval<bool>("coroutine.start(function() note('never') end) == nil"));
  // Reactivating the host does not revive the old routine: no further tick appears in the final
  // log.
  client->SetActive(true);
  Run("coroutine.start(function() while true do coroutine.step() note('again') end end)");
  StepFrames();
  Object::DestroyImmediate(client);
  StepFrames(2);
  EXPECT_EQ(Log(), "tick tick again");
  // A destroyed host raises an error, unlike an inactive one, which gives nil.
  EXPECT_NE(ErrorOf("coroutine.start(function() end)").find("host has been destroyed"), std::string::npos);
}

TEST_F(RoutineFixture, PendingCountsRoutinesUntilTheyEnd) {
  EXPECT_EQ(PendingLuaRoutines(L()), 0);
  Run("coroutine.start(function() end)");  // ends inside the start
  EXPECT_EQ(PendingLuaRoutines(L()), 0);
  Run("short = coroutine.start(function() coroutine.step() end)"
      "long = coroutine.start(function() coroutine.step(3) end)"
      "stopped = coroutine.start(function() coroutine.step(9) end)"
      "failing = coroutine.start(function() coroutine.step() error('x') end)");
  EXPECT_EQ(PendingLuaRoutines(L()), 4);
  Run("coroutine.stop(stopped)");
  // A stopped routine leaves the count at once, without waiting for a frame.
  EXPECT_EQ(PendingLuaRoutines(L()), 3);
  StepFrames();
  EXPECT_EQ(PendingLuaRoutines(L()), 1);  // the short one ended, the failing one failed
  // The long routine has used one of its three frames; two more end it.
  StepFrames(2);
  EXPECT_EQ(PendingLuaRoutines(L()), 0);
}

TEST_F(RoutineFixture, TheLooperReleasesDroppedSharesFrameByFrame) {
  auto dog = std::make_shared<Dog>("rex");
  std::weak_ptr<Dog> watch = dog;
  SetGlobal("d", dog);
  dog.reset();
  // After dog.reset() the script's global holds the last share, and clearing it only leaves the
  // object to Lua's collector. The test never asks for a collection, so the frames have to bring
  // it about; the limit of 200 ends the loop if they do not.
  Run("d = nil");
  int frames = 0;
  while (!watch.expired() && frames < 200) {
    StepFrames();
    ++frames;
  }
  EXPECT_TRUE(watch.expired()) << "after " << frames << " frames";
}

}  // namespace
}  // namespace kova::platform::testing
