-- SystemConfig through the binding: the flags before and after Init, the lookups, the resource
-- version rule, the writable file, and the fields a script reads and writes.
local check = require("support.check")

check.equal("IsDebug before the load", SystemConfig.IsDebug, true)
check.equal("IsResFromAB before the load", SystemConfig.IsResFromAB, true)
check.equal("IsSimple is not script-facing", SystemConfig.IsSimple, nil)
check.truthy("RootPath ends with /", SystemConfig.RootPath:find("/$"))
check.equal("platform", SystemConfig.GetPlatForm(), "android")
check.equal("IsAndroid", SystemConfig.IsAndroid, true)
check.equal("IsIOS", SystemConfig.IsIOS, false)
check.equal("main absent", SystemConfig.main, nil)

local shipped = [[{"DebugMode": "true", "AppVersion": "12", "ResVersion": 100, "AgentName": "agent",
                   "ServerID": "", "Empty": null}]]
SystemConfig.Init(shipped)
check.equal("IsDebug from a string", SystemConfig.IsDebug, true)
check.equal("first install", SystemConfig.IsFirstInstall, true)
check.equal("AppVersion", SystemConfig.AppVersion, 12)
SystemConfig.AppVersion = 99
check.equal("AppVersion's setter does nothing", SystemConfig.AppVersion, 12)
check.equal("LogLv absent reads 1", SystemConfig.LogLv, 1)
check.equal("first install flag in memory", SystemConfig.GetExtCfg("ResFromAB"), "true")
check.equal("CfgFromAB set at first install", SystemConfig.IsCfgFromAb, true)

check.cases("lookups", {
  {name = "shipped text", get = SystemConfig.GetSysCfg, key = "AgentName", want = "agent"},
  {name = "shipped number", get = SystemConfig.GetSysCfg, key = "ResVersion", want = "100"},
  {name = "shipped null", get = SystemConfig.GetSysCfg, key = "Empty", want = ""},
  {name = "absent", get = SystemConfig.GetSysCfg, key = "Nothing", want = ""},
  {name = "writable absent", get = SystemConfig.GetExtCfg, key = "Nothing", want = ""},
}, function(case)
  check.equal("text", case.get(case.key), case.want)
end)

SystemConfig.SaveExtCfg("ServerID", "abc")
check.equal("combined lookup takes the writable value when the shipped one is empty",
            SystemConfig.GetAllCfg("ServerID"), "abc")
SystemConfig.SaveExtCfg("AgentName", "other")
check.equal("the shipped value wins when it is not empty", SystemConfig.GetAllCfg("AgentName"), "agent")
check.equal("ServerID property", SystemConfig.ServerID, "abc")

check.cases("ResVersion", {
  {name = "stored newer", stored = "120", want = 120},
  {name = "stored older", stored = "90", want = 100},
  {name = "stored 0", stored = "0", want = 100},
  {name = "stored empty", stored = "", want = 100},
}, function(case)
  SystemConfig.SaveExtCfg("ResVersion", case.stored)
  check.equal("version", SystemConfig.ResVersion, case.want)
end)

-- The writable file appears with the first save, holding what memory holds.
local path = SystemConfig.ExtSyscfgPath
check.equal("no file before a save", io.open(path, "r"), nil)
SystemConfig.Account = "player1"
check.equal("Account read back at once", SystemConfig.Account, "player1")
check.equal("Account not saved yet", io.open(path, "r"), nil)
SystemConfig.SaveResVersion("130")
local file = assert(io.open(path, "r"))
local text = file:read("*a")
file:close()
local saved = require("cjson").decode(text)
check.equal("saved version", saved.ResVersion, "130")
check.equal("saved account", saved.Account, "player1")

-- Init again reads the file back: no longer a first install.
SystemConfig.Init([[{"DebugMode": false, "AppVersion": 3, "LogLevel": 8}]])
check.equal("IsDebug false", SystemConfig.IsDebug, false)
check.equal("LogLv", SystemConfig.LogLv, 8)
check.equal("Account from the file", SystemConfig.Account, "player1")
check.raises("a DebugMode that does not convert", function() SystemConfig.Init([[{"DebugMode": 1}]]) end,
             "SystemConfig.Init")
check.raises("no JSON object", function() SystemConfig.Init("[1, 2]") end, "SystemConfig.Init")

-- Fields read and write.
check.cases("fields", {
  {name = "deviceId", value = "device-1"},
  {name = "resStaticAddr", value = "http://127.0.0.1/res"},
  {name = "systemMemorySize", value = 2048},
  {name = "IsLuaFromAb", value = false},
  {name = "LuaFilePathPackOut", value = "/tmp/lua"},
}, function(case)
  SystemConfig[case.name] = case.value
  check.equal("read back", SystemConfig[case.name], case.value)
end)
check.raises("a read-only property", function() SystemConfig.ResVersion = 1 end, "SystemConfig.ResVersion is read-only")
check.raises("a wrong type", function() SystemConfig.deviceId = 5 end, "string expected")
