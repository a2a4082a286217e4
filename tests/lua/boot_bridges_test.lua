-- The boot's script-facing classes through the binding: device queries answered by the
-- simulated Java side, the SDK bridge, and the start-up screens without their templates (no
-- first-package bundle is loaded here, so nothing is built and nothing fails).
local check = require("support.check")

SystemConfig.Init([[{"DebugMode": "true", "AppVersion": "1"}]])

check.equal("idfa", PlatFormInfo.GetIdfa(), "")
PlatFormInfo.IniPlatInfo()
check.truthy("device id from the Java side", #SystemConfig.deviceId > 0)
check.truthy("local address", #SystemConfig.ipAddress > 0)
check.near("battery", PlatFormInfo.GetBatteryLevel(), 0.8)
check.truthy("total memory", PlatFormInfo.GetTotalMemorySize() > 0)
check.equal("network type", PlatFormInfo.GetNetworkType(), "WIFI")
PlatFormInfo.CopyStrToCliy("from a script")

local sdk = SDKInterface.Instance
check.equal("channel id", sdk:GetString("GET_CHANNEL_ID", nil), "1")
check.equal("an unknown query", sdk:GetString("NOTHING", "{}"), "")
check.equal("int query", sdk:GetInt("LEVEL", "{}"), 0)
check.equal("bool query", sdk:GetBool("LOGGED_IN", "{}"), false)
sdk:DoAction("LOGIN", "{}")

local loading = ApkLoading.Instance
local shown = 0
loading.ShowDealFunc = function() shown = shown + 1 end
loading:Show()
check.equal("not built without its template", loading:IsLoading(), false)
check.equal("so no hook ran", shown, 0)
loading:SetProgress(0.5, 1)
loading:Hide(true)
check.equal("no bottom panel", loading.ObjBottom, nil)
SystemAlert.Instance:LuaShow("hello")
SystemAlert.Instance:Hide()
