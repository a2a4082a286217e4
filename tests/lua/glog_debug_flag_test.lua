-- The logger follows SystemConfig.IsDebug from the start: a script that clears the flag before
-- any configuration load and calls InitLog gets the release masks and crash-report type.
local check = require("support.check")

SystemConfig.IsDebug = false
GLog.InitLog()
check.falsy("no in-game console in a release run", GLog.HasLogLevel(LogShowType.GameConsole, LogLevel.Info))
check.falsy("the log file keeps only what matters", GLog.HasLogLevel(LogShowType.WriteFile, LogLevel.LuaFight))
check.truthy("errors still go to the file", GLog.HasLogLevel(LogShowType.WriteFile, LogLevel.Error))
GLog.SetCrashReportType()
check.truthy("release crash-report type " .. GLog.GetCrashReportType(), GLog.GetCrashReportType():find("外服", 1, true))

-- Setting it back is read by the next InitLog, as well.
SystemConfig.IsDebug = true
GLog.InitLog()
check.truthy("debug console", GLog.HasLogLevel(LogShowType.GameConsole, LogLevel.LuaFight))
GLog.SetCrashReportType()
check.truthy("debug crash-report type", GLog.GetCrashReportType():find("内服", 1, true))
