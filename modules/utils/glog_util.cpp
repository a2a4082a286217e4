/*
 * Turns a script's list of numbers into log levels and applies them to one output's mask, or tests
 * them against it. Both entry points convert the whole list first, so a bad element raises before
 * GLog is touched.
 */
#include "modules/utils/glog_util.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <vector>

namespace kova {
namespace {

constexpr std::array kLevels = {LogLevel::None,     LogLevel::All,      LogLevel::Info,     LogLevel::Warning,
                                LogLevel::Error,    LogLevel::Except,   LogLevel::Lua,      LogLevel::LuaError,
                                LogLevel::LuaFight, LogLevel::UserDev1, LogLevel::UserDev2, LogLevel::UserDev3, LogLevel::UserDev4};

// Elements 1 .. n as levels; ArgumentException naming the first that is none.
std::vector<LogLevel> Levels(const platform::LuaTable& list) {
  std::vector<LogLevel> levels;
  const std::size_t n = list.Length();
  for (std::size_t i = 1; i <= n; ++i) {
    const platform::Value v = list.Get(platform::Value(static_cast<int>(i)));
    const double number = v.IsNumber() ? v.ToDouble() : -1;
    // The comparison is made in double, so 2.5 matches no level instead of being cut to 2.
    const auto it = std::find_if(kLevels.begin(), kLevels.end(),
                                 [number](LogLevel level) { return static_cast<double>(level) == number; });
    if (it == kLevels.end()) {
      throw platform::ArgumentException(fmt::format("element {} of the list is no LogLevel: {}", i, v.ToText()), "list");
    }
    levels.push_back(*it);
  }
  return levels;
}

}  // namespace

void GLogUtil::SetLogLevelByLua(LogShowType output, const platform::LuaTable& levels) {
  const std::vector<LogLevel> listed = Levels(levels);
  for (std::size_t i = 0; i < listed.size(); ++i) {
    // The first level replaces the mask and the later ones widen it. For {Error, Warning}, Error
    // is set and Warning added; adding both would keep levels from an earlier call.
    if (i == 0) {
      GLog::SetLogLevel(output, listed[i]);
    } else {
      GLog::AddLogLevel(output, listed[i]);
    }
  }
}

bool GLogUtil::HasLogLevelByLua(LogShowType output, const platform::LuaTable& levels) {
  for (LogLevel level : Levels(levels)) {
    if (GLog::HasLogLevel(output, level)) return true;
  }
  return false;
}

}  // namespace kova
