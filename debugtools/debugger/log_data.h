// LogData, one entry of the debugger window's console tab, and DebugType, its tabs in order.
#pragma once

#include <string>

namespace kova {

struct LogData {
  std::string time;
  std::string type;  // "Info", "Warning", "Error" or "Fatal"
  std::string message;
  std::string stackTrace;
};

enum class DebugType { Console = 0, Memory = 1, System = 2, Screen = 3, Quality = 4, Environment = 5 };

}  // namespace kova
