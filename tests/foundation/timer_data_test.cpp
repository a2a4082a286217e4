/*
 * Stores an action and its arguments in a timer record, then runs them through the base class. The
 * second test shows what remains when the action's type does not match the record's arguments.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/timer_data.h"

namespace kova {
namespace {

TEST(TimerDataTest, ActionOfTheFormsOwnTypeRunsWithTheStoredArguments) {
  std::string got;
  TimerData<int, std::string> timer;
  timer.SetArg1(3);
  timer.SetArg2(std::string("x"));
  timer.SetAction(TimerData<int, std::string>::ActionType([&got](int n, std::string s) { got = s + std::to_string(n); }));
  // This is a copy, so running it leaves `timer` and its arguments untouched.
  std::unique_ptr<AbsTimerData> base = std::make_unique<TimerData<int, std::string>>(timer);
  base->NTimerId = 7;
  base->DoAction();
  EXPECT_EQ(got, "x3");
  EXPECT_TRUE(base->Action().has_value());
  EXPECT_EQ(timer.Arg1(), 3);
}

TEST(TimerDataTest, ActionOfAnotherTypeStoresNone) {
  TimerData<> timer;
  timer.SetAction(std::function<void()>([] {}));
  EXPECT_TRUE(timer.Action().has_value());
  // The mismatch also clears the action stored before.
  timer.SetAction(std::function<void(int)>([](int) {}));
  EXPECT_FALSE(timer.Action().has_value());
  EXPECT_THROW(timer.DoAction(), platform::InvalidOperationException);
}

}  // namespace
}  // namespace kova
