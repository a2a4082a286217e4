/*
 * Checks how a set of level flags is written as text.
 */
#include <gtest/gtest.h>

#include "foundation/log_level.h"

namespace kova {
namespace {

TEST(LogLevelTest, NamesJoinMembersAscendingOrFallBackToTheNumber) {
  struct Case {
    LogLevel level;
    const char* name;
  };
  // 94 is 2 + 4 + 8 + 16 + 64, one name for each bit. One unnamed bit turns the whole value into a
  // number: 4096 | 2 gives "4098", not a partial list.
  const Case cases[] = {
      {LogLevel::None, "None"},
      {LogLevel::All, "All"},
      {LogLevel::Info, "Info"},
      {LogLevel::Warning | LogLevel::Error, "Warning, Error"},
      {LogLevel::LuaError | LogLevel::Info | LogLevel::Except, "Info, Except, LuaError"},
      {LogLevel::All | LogLevel::Info, "All, Info"},
      {LogLevel::UserDev4, "UserDev4"},
      {static_cast<LogLevel>(94), "Info, Warning, Error, Except, LuaError"},
      {static_cast<LogLevel>(4096), "4096"},
      {static_cast<LogLevel>(4096 | 2), "4098"},
      {static_cast<LogLevel>(-2147483647 - 1), "-2147483648"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LogLevelName(c.level), c.name) << static_cast<int>(c.level);
  }
}

}  // namespace
}  // namespace kova
