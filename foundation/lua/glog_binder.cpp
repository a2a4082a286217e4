// GLog for the scripts: its public operations as static functions, its two hooks as static
// properties, and LogLevel and LogShowType as tables of numbers. A message is any value, in its
// text form. Except takes what a script has instead of an exception: any value, whose text form
// is the message of the exception logged (with the client stack, as every Except line has).
#include "foundation/glog.h"
#include "foundation/lua/binders.h"
#include "platform/lua.h"

namespace kova::foundation::lua {

using platform::Value;
namespace binding = platform::lua;

void BindGLog(lua_State* L) {
  binding::Enum<LogLevel>(L, "LogLevel",
                          {{"None", LogLevel::None},
                           {"All", LogLevel::All},
                           {"Info", LogLevel::Info},
                           {"Warning", LogLevel::Warning},
                           {"Error", LogLevel::Error},
                           {"Except", LogLevel::Except},
                           {"Lua", LogLevel::Lua},
                           {"LuaError", LogLevel::LuaError},
                           {"LuaFight", LogLevel::LuaFight},
                           {"UserDev1", LogLevel::UserDev1},
                           {"UserDev2", LogLevel::UserDev2},
                           {"UserDev3", LogLevel::UserDev3},
                           {"UserDev4", LogLevel::UserDev4}});
  binding::Enum<LogShowType>(L, "LogShowType",
                             {{"Editor", LogShowType::Editor},
                              {"WriteFile", LogShowType::WriteFile},
                              {"SendCrashReport", LogShowType::SendCrashReport},
                              {"GameConsole", LogShowType::GameConsole}});

  platform::DeclareClass<GLog>("GLog");
  binding::Class<GLog>(L, "GLog")
      .Static("Info", [](const Value& message, bool writeStack) { GLog::Info(message, writeStack); })
      .Static("Warning", [](const Value& message, bool writeStack) { GLog::Warning(message, writeStack); })
      .Static("Error", [](const Value& message, bool writeStack) { GLog::Error(message, writeStack); })
      .Static("Except", [](const Value& ex, const Value& message) { GLog::Except(platform::Exception(ex.ToText()), message); })
      .Static("LuaPrint", [](const Value& message, bool writeStack) { GLog::LuaPrint(message, writeStack); })
      .Static("LuaError", [](const Value& message, bool writeStack) { GLog::LuaError(message, writeStack); })
      .Static("LuaDefine",
              [](LogLevel logLv, const Value& message, bool writeStack) { GLog::LuaDefine(logLv, message, writeStack); })
      .Static("SetLogLevel", &GLog::SetLogLevel)
      .Static("AddLogLevel", &GLog::AddLogLevel)
      .Static("HasLogLevel", &GLog::HasLogLevel)
      .Static("SetLogGameConsole", &GLog::SetLogGameConsole)
      .Static("InitLog", &GLog::InitLog)
      .Static("IsEditor", &GLog::IsEditor)
      .Static("SetCrashReportType", &GLog::SetCrashReportType)
      .Static("GetCrashReportType", &GLog::GetCrashReportType)
      .Static("ReleaseLog", &GLog::ReleaseLog)
      .Static("ClearLogFile", &GLog::ClearLogFile)
      .StaticProperty("getLuaTraceback", &GLog::getLuaTraceback, &GLog::SetgetLuaTraceback)
      .StaticProperty("attackDebugConsoleLog", &GLog::attackDebugConsoleLog, &GLog::SetattackDebugConsoleLog);
}

}  // namespace kova::foundation::lua
