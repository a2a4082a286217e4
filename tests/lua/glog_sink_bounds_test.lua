-- GLog's sink numbers from a script: only the four LogShowType sinks have a mask. Any other
-- number is refused by SetLogLevel and AddLogLevel (changing no mask, writing nothing past the
-- table) and has no level for HasLogLevel; logging goes on as before.
local check = require("support.check")

local lines = {}
GLog.attackDebugConsoleLog = function(line) lines[#lines + 1] = line end
GLog.SetLogGameConsole()

check.cases("unknown sinks", {
  {name = "just past the table", sink = 4}, {name = "far past it", sink = 1000}, {name = "negative", sink = -1},
  {name = "a shift out of range", sink = 32}, {name = "far below", sink = -2147483648},
  {name = "largest", sink = 2147483647},
}, function(case)
  check.raises("SetLogLevel", function() GLog.SetLogLevel(case.sink, LogLevel.All) end, "is not a log sink")
  check.raises("AddLogLevel", function() GLog.AddLogLevel(case.sink, LogLevel.Info) end, "is not a log sink")
  check.equal("HasLogLevel", GLog.HasLogLevel(case.sink, LogLevel.None), false)
  check.equal("HasLogLevel All", GLog.HasLogLevel(case.sink, LogLevel.All), false)
end)

local before = #lines
GLog.Info("still logging")
check.equal("the console sink still hears a line", #lines, before + 1)
check.truthy("its text", lines[#lines]:find("still logging", 1, true))
check.truthy("known sinks keep their masks", GLog.HasLogLevel(LogShowType.GameConsole, LogLevel.Info))

-- A hook that logs is not re-entered: the console hook's own line skips the console, and the
-- traceback hook's own line gets no traceback.
local heard = 0
GLog.attackDebugConsoleLog = function(line)
  heard = heard + 1
  GLog.Info("logged from the console hook")
end
GLog.Info("outer")
check.equal("the console hook ran once", heard, 1)

local tracebacks = 0
GLog.getLuaTraceback = function()
  tracebacks = tracebacks + 1
  GLog.LuaPrint("logged from the traceback hook", true)
  return "tb"
end
GLog.LuaPrint("outer", true)
check.equal("the traceback hook ran once", tracebacks, 1)
GLog.getLuaTraceback = nil
GLog.attackDebugConsoleLog = nil
