-- GLog through the binding: its enumerations, the line format as the in-game console sink
-- receives it, the masks, and the two hooks set from the script.
local check = require("support.check")

check.cases("LogLevel", {
  {name = "None", want = 0}, {name = "All", want = 1}, {name = "Info", want = 2}, {name = "Warning", want = 4},
  {name = "Error", want = 8}, {name = "Except", want = 16}, {name = "Lua", want = 32}, {name = "LuaError", want = 64},
  {name = "LuaFight", want = 128}, {name = "UserDev1", want = 256}, {name = "UserDev4", want = 2048},
}, function(case)
  check.equal("value", LogLevel[case.name], case.want)
end)
check.equal("LogShowType.GameConsole", LogShowType.GameConsole, 3)
check.equal("LogShowType.WriteFile", LogShowType.WriteFile, 1)

-- The in-game console sink hears every line, with its level.
local lines = {}
GLog.attackDebugConsoleLog = function(line, level) lines[#lines + 1] = {line = line, level = level} end
GLog.SetLogGameConsole()
local function last() return lines[#lines] end
local timePattern = "%(%d%d:%d%d:%d%d:%d+%)"

check.cases("lines", {
  {name = "Info", log = function() GLog.Info("text") end, level = LogLevel.Info, pattern = "^%[Info%]" .. timePattern .. "%-text$"},
  {name = "Info never with a stack", log = function() GLog.Info("plain", true) end, level = LogLevel.Info,
   pattern = "%-plain$"},
  {name = "Warning", log = function() GLog.Warning("w") end, level = LogLevel.Warning, pattern = "^%[Warning%]"},
  {name = "Error", log = function() GLog.Error("e") end, level = LogLevel.Error, pattern = "^%[Error%].*%-e$"},
  {name = "LuaError", log = function() GLog.LuaError("le") end, level = LogLevel.LuaError, pattern = "^%[LuaError%]"},
  {name = "LuaDefine None", log = function() GLog.LuaDefine(LogLevel.None, "n") end, level = LogLevel.None,
   pattern = "^%[None%]"},
  {name = "combined level", log = function() GLog.LuaDefine(LogLevel.Warning + LogLevel.Error, "c") end,
   level = 12, pattern = "^%[Warning, Error%]"},
  {name = "a boolean message", log = function() GLog.Info(true) end, level = LogLevel.Info, pattern = "%-True$"},
  {name = "a number message", log = function() GLog.Info(12) end, level = LogLevel.Info, pattern = "%-12$"},
  {name = "no message", log = function() GLog.Info() end, level = LogLevel.Info, pattern = "%)%-$"},
  {name = "Except", log = function() GLog.Except("boom", "not written") end, level = LogLevel.Except,
   pattern = "^%[Except%].*%-boom"},
}, function(case)
  local before = #lines
  case.log()
  check.equal("one line", #lines, before + 1)
  check.equal("level", last().level, case.level)
  check.truthy("line " .. last().line, last().line:find(case.pattern))
end)
check.falsy("Except does not write its second argument", last().line:find("not written", 1, true))

-- LuaPrint appends the script traceback the hook gives; reading the hook gives the function back.
local traceback = function() return "the traceback" end
GLog.getLuaTraceback = traceback
check.truthy("hook read back", rawequal(GLog.getLuaTraceback, traceback))
GLog.LuaPrint("p", true)
check.truthy("script traceback appended", last().line:find("%-p\n\nthe traceback$"))
GLog.LuaPrint("q")
check.truthy("no traceback without writeStack", last().line:find("%-q$"))
GLog.getLuaTraceback = nil
check.equal("hook cleared", GLog.getLuaTraceback, nil)
GLog.LuaPrint("r", true)
check.truthy("empty hook: no traceback", last().line:find("%-r$"))

-- Masks.
GLog.SetLogLevel(LogShowType.GameConsole, 94)
check.cases("HasLogLevel with mask 94", {
  {name = "Info|Warning", level = 6, want = true},
  {name = "All", level = 1, want = false},
  {name = "Lua", level = 32, want = false},
  {name = "None", level = 0, want = true},
}, function(case)
  check.equal("answer", GLog.HasLogLevel(LogShowType.GameConsole, case.level), case.want)
end)
local count = #lines
GLog.LuaPrint("filtered")
check.equal("a level the mask refuses reaches no sink", #lines, count)
GLog.AddLogLevel(LogShowType.GameConsole, LogLevel.Lua)
check.truthy("AddLogLevel ors the level in", GLog.HasLogLevel(LogShowType.GameConsole, LogLevel.Lua))

GLog.InitLog()
check.falsy("InitLog replaces the masks: no Editor entry outside the editor",
            GLog.HasLogLevel(LogShowType.Editor, LogLevel.None))
check.raises("AddLogLevel on a sink without a mask", function() GLog.AddLogLevel(LogShowType.Editor, 2) end,
             "GLog.AddLogLevel")
check.equal("IsEditor", GLog.IsEditor(), false)

GLog.attackDebugConsoleLog = nil
count = #lines
GLog.Info("after the hook was cleared")
check.equal("a cleared console hook hears nothing", #lines, count)
