// The records of the debug console: one captured message (DebugConsoleMsg) and one console
// command (ConsoleCodeVo). Plain data, main thread.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "foundation/log_level.h"

namespace kova::Assets::Script::Module::DebugConsole {

struct DebugConsoleMsg {
  LogLevel type = LogLevel::Info;
  std::string msg;    // the message text, prefixed with the time of day once stored
  std::string trace;  // the message text, a red separator line and the stack text
};

// Whether a command shows an input field.
enum class ConsoleCodeType { HasInput = 0, HasNoInput = 1 };

struct ConsoleCodeVo {
  // The input split at ','; none when the command was given no input.
  using Fun = std::function<void(const std::optional<std::vector<std::string>>& args)>;

  ConsoleCodeType type = ConsoleCodeType::HasNoInput;
  std::string name;  // the button label
  Fun fun;
};

}  // namespace kova::Assets::Script::Module::DebugConsole
