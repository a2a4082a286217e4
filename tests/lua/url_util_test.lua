-- UrlUtil through the binding: the signed router addresses (recomputed here from the router
-- signing text the test run is given), the key=value text form, the base parameters from the
-- configuration store, the escaping and the resource address of a bundle.
local check = require("support.check")
local md5 = require("support.md5")

local SIGN = "lua-test-router-sign"  -- RouterSign in the settings tests/CMakeLists.txt gives

-- The address the client must make of `url` and `pairs` ({key, query value, signed value} in
-- the signing order) with the time stamp it chose.
local function expected(url, pairs, stamp)
  local query, signed = {}, SIGN .. stamp
  for _, p in ipairs(pairs) do
    query[#query + 1] = p[1] .. "=" .. p[2]
    signed = signed .. "#" .. p[1] .. "|" .. (p[3] or p[2])
  end
  return url .. "?" .. table.concat(query, "&") .. "&time=" .. stamp .. "&md5=" .. md5(signed)
end

local function stampOf(address)
  return assert(address:match("&time=(%-?%d+)&md5=%x+$"), "no time stamp in " .. address)
end

check.equal("md5 helper", md5("abc"), "900150983cd24fb0d6963f7d28e17f72")

check.cases("signed addresses", {
  {name = "empty map", params = {}, pairs = {}},
  {name = "escaped in the query, plain in the signed text", params = {v = "a b/c"}, pairs = {{"v", "a+b%2fc", "a b/c"}}},
  {name = "keys sorted", params = {pfName = "p", agentName = "a", oid = "7"},
   pairs = {{"agentName", "a"}, {"oid", "7"}, {"pfName", "p"}}},
  {name = "text form", params = "b=3&a=1=2", pairs = {{"a", "1"}, {"b", "3"}}},
  {name = "text form with an empty value", params = "k=", pairs = {{"k", ""}}},
}, function(case)
  local address = UrlUtil.FormatGetUrl("http://127.0.0.1/r", case.params)
  check.equal("address", address, expected("http://127.0.0.1/r", case.pairs, stampOf(address)))
end)

check.cases("refused parameters", {
  {name = "a piece without =", params = "a=1&b", part = "no key=value pair"},
  {name = "a key twice", params = "a=1&a=2", part = "occurs twice"},
  {name = "a number value", params = {a = 5}, part = "table of string to string expected"},
  {name = "a boolean", params = true, part = "UrlUtil.FormatGetUrl: no overload takes (string, boolean)"},
}, function(case)
  check.raises("error", function() UrlUtil.FormatGetUrl("u", case.params) end, case.part)
end)

check.cases("escaping", {
  {name = "blank", text = "a b", want = "a+b"},
  {name = "reserved", text = "@&;:<>=?\"'/\\!#%+$,{}|^[]`", want =
     "%40%26%3b%3a%3c%3e%3d%3f%22%27%2f%5c%21%23%25%2b%24%2c%7b%7d%7c%5e%5b%5d%60"},
  {name = "kept", text = "Az09-_.*()~", want = "Az09-_.*()~"},
  {name = "control and high bytes", text = "\t\127é", want = "%09%7f%c3%a9"},
}, function(case)
  check.equal("escaped", UrlUtil.Escape(case.text), case.want)
end)

-- The parameters that come from the configuration store.
SystemConfig.Init([[{"AgentName": "agent", "PfName": "pf", "GameNameEn": "game", "OID": "9",
                     "ResVersion": 12, "AppVersion": 3, "Router": "http://127.0.0.1:1"}]])
SystemConfig.deviceId = "dev-1"
SystemConfig.resStaticAddr = "http://127.0.0.1/res/"

local base = UrlUtil.GetUrlBaseArgv()
check.cases("base parameters", {
  {name = "agentName", want = "agent"}, {name = "pfName", want = "pf"}, {name = "gameName", want = "game"},
  {name = "deviceID", want = "dev-1"}, {name = "oid", want = "9"},
}, function(case)
  check.equal("value", base[case.name], case.want)
end)
local spec = UrlUtil.GetUrlBaseArgvSpec()
check.equal("spec has agentName", spec.agentName, "agent")
check.equal("spec has no deviceID", spec.deviceID, nil)
check.equal("spec has no oid", spec.oid, nil)
check.equal("a base table signs as it came", (UrlUtil.FormatGetUrl("x", spec):gsub("&time=.*", "")),
            "x?agentName=agent&gameName=game&pfName=pf")

local update = UrlUtil.GetUpdateUrl()
check.equal("update check", update, expected("http://127.0.0.1:1/client_api/GetAgentConfig.php", {
  {"agentName", "agent"}, {"apkVersion", "3"}, {"channelID", ""}, {"deviceID", "dev-1"}, {"gameName", "game"},
  {"oid", "9"}, {"pfName", "pf"}, {"resVersion", "12"},
}, stampOf(update)))

check.cases("resource addresses", {
  {name = "plain name", ab = "ui/a.ab", want = "http://127.0.0.1/res/ui/a.ab?v=12"},
  {name = "own version", ab = "ui/a.ab?v=3", want = "http://127.0.0.1/res/ui/a.ab?v=3"},
}, function(case)
  check.equal("address", UrlUtil.GetRemoteUrl(case.ab), case.want)
end)

-- The machine's own addresses: texts in their forms (what they are depends on the machine).
local mac = UrlUtil.GetMacAddress()
check.truthy("hardware address: upper-case pairs or empty", mac == "" or mac:match("^%x%x+$") and mac == mac:upper()
             and #mac % 2 == 0)
local ok, ip = pcall(UrlUtil.GetLocalIp)
check.truthy("own address: a text, or a resolution error", (ok and type(ip) == "string" and ip ~= "")
             or (not ok and tostring(ip):find("UrlUtil.GetLocalIp", 1, true)))
