/*
 * Starts and stops frame-driven routines through the configured host and counts steps to see when
 * they run. Without a host both calls throw.
 */
#include "foundation/coroutine_util.h"

#include <gtest/gtest.h>

#include "fixtures.h"

namespace kova {
namespace {

using RoutineHost = testing::ConfiguredEngine;

// Adds one before each wait, so steps tells how often the routine has been resumed, the start
// included. The counter is held by reference and must outlive the routine.
platform::Routine Count(int& steps) {
  for (;;) {
    ++steps;
    co_await platform::NextFrame{};
  }
}

TEST_F(RoutineHost, RoutinesRunOnTheConfiguredHostOncePerFrameUntilStopped) {
  int steps = 0;
  const platform::RoutineHandle routine = CoroutineUtil::DoCoroutine(Count(steps));
  EXPECT_EQ(steps, 1);  // the first step runs inside the call
  StepFrames(2);
  EXPECT_EQ(steps, 3);
  CoroutineUtil::StopCoroutine(routine);
  StepFrames(2);
  EXPECT_EQ(steps, 3);
  EXPECT_FALSE(routine.IsRunning());
  CoroutineUtil::StopCoroutine(routine);  // an ended routine: nothing
}

TEST_F(RoutineHost, WithoutAHostStartingAndStoppingRaise) {
  SystemConfig::Setmain(nullptr);
  int steps = 0;
  EXPECT_THROW(CoroutineUtil::DoCoroutine(Count(steps)), platform::InvalidOperationException);
  // Creating the routine runs none of its body; steps would be 1 had it started.
  EXPECT_EQ(steps, 0);
  EXPECT_THROW(CoroutineUtil::StopCoroutine({}), platform::InvalidOperationException);
}

TEST_F(RoutineHost, DestroyingTheHostEndsItsRoutines) {
  int steps = 0;
  const platform::RoutineHandle routine = CoroutineUtil::DoCoroutine(Count(steps));
  platform::Object::DestroyImmediate(host_->gameObject());
  StepFrames(2);
  EXPECT_EQ(steps, 1);
  EXPECT_FALSE(routine.IsRunning());
  // A destroyed host counts as no host, though the test never sets it to null.
  EXPECT_THROW(CoroutineUtil::DoCoroutine(Count(steps)), platform::InvalidOperationException);
}

}  // namespace
}  // namespace kova
