// The scripts' access to the logging outputs' level masks from a list of levels
// (GLogUtil.SetLogLevelByLua(LogShowType.WriteFile, {LogLevel.Error, LogLevel.Warning})).
// Main thread; an element that is not a LogLevel value raises ArgumentException, which the
// binding hands to the calling script as an error.
#pragma once

#include "foundation/glog.h"
#include "platform/lua.h"

namespace kova {

class GLogUtil {
 public:
  // The output's mask becomes exactly the union of the listed levels; an empty list changes
  // nothing. Every element is checked before the mask changes.
  static void SetLogLevelByLua(LogShowType output, const platform::LuaTable& levels);
  // Whether one listed level passes the output's mask; false for an empty list.
  static bool HasLogLevelByLua(LogShowType output, const platform::LuaTable& levels);
};

}  // namespace kova
