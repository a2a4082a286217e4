-- HttpMassLoad and HttpLoaderVO through the binding: a task's addresses, retries, members and
-- callbacks set from a script, the MD5 rule, the downloader's levels and states. Nothing is
-- downloaded: the scheduler runs only in frames, and Clear drops the queued task.
local check = require("support.check")

SystemConfig.Init('{"DebugMode":true}')

local task = HttpLoaderVO.New()
task:SetMainAndExtraUrl("https://cdn.example/a/pack_2.zip?sign=1", "https://cdn2.example/pack_2b.zip")
check.equal("file name", task.fileName, "pack_2.zip")
check.truthy("local path in the download folder", task.localPath:find("pack_2.zip$") ~= nil)
check.equal("main address", task.url, "https://cdn.example/a/pack_2.zip?sign=1")
check.equal("retries left", task:IsCheckTryTimesOk(), true)
check.equal("second address", task:ChangeToExtraUrl(), true)
check.equal("now on it", task.fileName, "pack_2b.zip")
check.equal("only once", task:ChangeToExtraUrl(), false)
task.md5 = "short"
check.equal("an md5 that is not 32 characters is not checked", task:DownCompleteCheckMd5(), true)
task.mLab = "1/3"
task.level = HttpMassLoad.LEVEL2
task.TotalSize = 2048
check.equal("size written", task.TotalSize, 2048)
local reported
task.onProgress = function(rate, label, size) reported = {rate, label, size} end
task:ReshProgress(2048, 2048)
check.equal("progress label", reported[2], "1/3")
check.equal("progress size", reported[3], "2KB/2KB")
local completed = false
task.onComplete = function() completed = true end
task.onFail = function(t) end

HttpMassLoad.Load(task)
check.equal("not paused", HttpMassLoad.IsPauseState(), false)
HttpMassLoad.Pause()
check.equal("paused", HttpMassLoad.IsPauseState(), true)
HttpMassLoad.Resume()
HttpMassLoad.Load("https://cdn.example/noext", function() end, nil, nil, HttpMassLoad.LEVEL0)
HttpMassLoad.Clear()
check.equal("nothing in use", HttpMassLoad.UseCout, 0)
check.equal("no callback after Clear", completed, false)
check.equal("network query", type(HttpMassLoad.IsNetReachable()), "boolean")
