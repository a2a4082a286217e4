// The logger's level flags and sinks. LogLevel is a flag set in a signed 32-bit integer:
// levels combine with |, and a value may hold bits no member names (the scripts pass numbers).
#pragma once

#include <cstdint>
#include <string>

namespace kova {

enum class LogLevel : std::int32_t {
  None = 0,
  All = 1,  // as a mask: every level passes
  Info = 2,
  Warning = 4,
  Error = 8,
  Except = 16,
  Lua = 32,
  LuaError = 64,
  LuaFight = 128,
  UserDev1 = 256,
  UserDev2 = 512,
  UserDev3 = 1024,
  UserDev4 = 2048,
};

constexpr LogLevel operator|(LogLevel a, LogLevel b) {
  return static_cast<LogLevel>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}
constexpr LogLevel operator&(LogLevel a, LogLevel b) {
  return static_cast<LogLevel>(static_cast<std::int32_t>(a) & static_cast<std::int32_t>(b));
}

// The name a line shows: members' names joined by ", " in ascending order of value, "None"
// for 0, and the decimal number when any bit has no member name.
std::string LogLevelName(LogLevel level);

// The sinks, each with its own level mask.
enum class LogShowType : std::int32_t { Editor = 0, WriteFile = 1, SendCrashReport = 2, GameConsole = 3 };

}  // namespace kova
