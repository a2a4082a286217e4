-- GameSendLose and WebHttp through the binding: the step table from a script table, the server
-- clock sources with their handles, reports queued from a script (with and without the optional
-- JSON object), errorMsg read and written, and addresses that are no web URLs refused at once.
local check = require("support.check")

SystemConfig.Init('{"DebugMode":true}')

check.equal("no server clock", GameSendLose.GetSTD(), "0000-00-00")
local zero = GameSendLose.AddgetServerTime(function() return 0 end)
check.equal("a clock at 0", GameSendLose.GetSTD(), "0000-00-00")
local clock = GameSendLose.AddgetServerTime(function() return 1709946303 end)
check.truthy("a real clock gives a date", GameSendLose.GetSTD():match("^2024%-03%-0[89]$"))
GameSendLose.RemovegetServerTime(clock)
GameSendLose.RemovegetServerTime(zero)
check.equal("sources removed", GameSendLose.GetSTD(), "0000-00-00")

GameSendLose.SetSendLoseDic({["20101"] = "游戏入口"})
GameSendLose.SendLose("20101", {message = {code = 3}}, "loseCode")
GameSendLose.SendLose("20102", nil, "loseCode")
GameSendLose.SendLose("20102")
GameSendLose.SendHttpLog("ui/a.ab", "missing")
GameSendLose.SendDeviceLog()
GameSendLose.SendSdkLog()

check.equal("time-out", WebHttp.TIME_OUT, 300000)
check.equal("errorMsg starts empty", WebHttp.errorMsg, "")
WebHttp.errorMsg = "set by a script"
check.equal("errorMsg written", WebHttp.errorMsg, "set by a script")
local ok, err = pcall(WebHttp.AsynGet, "not a url", function() end, function() end)
check.equal("a bad address raises", ok, false)
check.truthy("the error names it", tostring(err):find("http") ~= nil)
check.equal("a POST to nowhere fails", WebHttp.HttpPost("http://127.0.0.1:1/x", "{}", true), false)
check.equal("a POST that returns nothing", WebHttp.HttpPostReturn("http://127.0.0.1:1/x", "{}", false), "")
