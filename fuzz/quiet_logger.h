// Silences every sink of the logger for the rest of the process, once: a long fuzzing run would
// otherwise keep every line its inputs make a target log. Call it at the top of a target body.
#pragma once

#include "foundation/glog.h"

namespace kova::fuzz {

inline void QuietLogger() {
  static const bool quiet = [] {
    for (auto sink : {LogShowType::Editor, LogShowType::WriteFile, LogShowType::SendCrashReport, LogShowType::GameConsole}) {
      GLog::SetLogLevel(sink, LogLevel::None);
    }
    return true;
  }();
  (void)quiet;
}

}  // namespace kova::fuzz
