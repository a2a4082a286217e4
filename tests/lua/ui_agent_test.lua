-- The toolkit's host hooks through the binding: without hooks every invoker gives its inert
-- answer; a script-installed loader hands a script-made ItemVo to a script callback, whose
-- getObject and onRelease count references; the shared gray material is made once.
local check = require("support.check")

local answered = false
KovaUIAgent.LoadUITexture("ui/bg", function() answered = true end)
check.falsy("no loader: the callback never runs", answered)
check.equal("no shader lookup: nil", KovaUIAgent.LoadShader("UI/Gray"), nil)
KovaUIAgent.PlaySound("click")
KovaUIAgent.Info("line")
KovaUIAgent.Dispose(nil)

local references = 0
local texture = GameObject.New("asset")
local function loader(path, callBack)
  local item = ItemVo.New()
  item.abName = string.lower(path) .. ".ab"
  item.getObject = function() references = references + 1; return texture end
  item.getInstance = function() return nil end
  item.onRelease = function() references = references - 1 end
  callBack(item)
end
KovaUIAgent.InitLoadProxy(loader, loader)

local delivered
KovaUIAgent.LoadUIPrefab("UI/Atlas", function(item) delivered = item end)
check.truthy("the loader answered inside the call", delivered ~= nil)
check.equal("abName", delivered.abName, "ui/atlas.ab")
check.truthy("getObject gives the asset", rawequal(delivered.getObject(), texture))
check.equal("one reference taken", references, 1)
delivered.onRelease()
check.equal("and given back", references, 0)
check.equal("no instance without a main asset", delivered.getInstance(), nil)

local sounds, lines, looked = {}, {}, 0
KovaUIAgent.SetPlaySoundFun(function(key) sounds[#sounds + 1] = key end)
KovaUIAgent.SetLogInfo(function(message, writeStack) lines[#lines + 1] = tostring(message) .. "/" .. tostring(writeStack) end)
KovaUIAgent.SetLoadShaderFun(KovaUIAgent.LoadShaderFun.New(function(name) looked = looked + 1; return nil end))
KovaUIAgent.PlaySound("ui_click")
KovaUIAgent.Info("hello")
check.equal("sound key passed through", sounds[1], "ui_click")
check.equal("writeStack defaults to false", lines[1], "hello/false")

local gray = KovaUIAgent.grayMaterial
check.truthy("the gray material exists", gray ~= nil)
check.truthy("and is the same on the second read", rawequal(KovaUIAgent.grayMaterial, gray))
check.equal("its shader was looked up once", looked, 1)

KovaUIAgent.IsEditorMode = true
check.equal("IsEditorMode reads back", KovaUIAgent.IsEditorMode, true)
KovaUIAgent.IsEditorMode = false
KovaUIAgent.InitLoadProxy(nil, nil)
KovaUIAgent.SetPlaySoundFun(nil)
KovaUIAgent.SetLogInfo(nil)
KovaUIAgent.SetLoadShaderFun(nil)
