-- The script utilities as game scripts call them: log masks from lists, the web view's insets,
-- solid textures and exact block writes, PNG files and the refused sizes and paths.
local check = require("support.check")

-- Level masks: the union of the list, whatever the mask was; an empty list changes nothing.
GLogUtil.SetLogLevelByLua(LogShowType.WriteFile, {LogLevel.Info, LogLevel.LuaFight})
GLogUtil.SetLogLevelByLua(LogShowType.WriteFile, {LogLevel.Error, LogLevel.Warning})
GLogUtil.SetLogLevelByLua(LogShowType.WriteFile, {})
check.cases("HasLogLevelByLua", {
  {name = "Info alone", list = {LogLevel.Info}, want = false},
  {name = "Info or Error", list = {LogLevel.Info, LogLevel.Error}, want = true},
  {name = "Warning", list = {LogLevel.Warning}, want = true},
  {name = "LuaFight, from the earlier mask", list = {LogLevel.LuaFight}, want = false},
  {name = "the empty list", list = {}, want = false},
}, function(case)
  check.equal("has", GLogUtil.HasLogLevelByLua(LogShowType.WriteFile, case.list), case.want)
end)
check.raises("a text in the list", function() GLogUtil.SetLogLevelByLua(LogShowType.WriteFile, {LogLevel.Info, "Error"}) end,
             "no LogLevel")
check.raises("a number that is no level", function() GLogUtil.HasLogLevelByLua(LogShowType.WriteFile, {3}) end, "no LogLevel")
check.equal("a refused list changed nothing", GLogUtil.HasLogLevelByLua(LogShowType.WriteFile, {LogLevel.Info}), false)

-- The insets keep the order they are given in.
local insets = WebViewUtil.CreateWebViewEdgeInsets(1, 2, 3, 4)
check.equal("top", insets.top, 1)
check.equal("left", insets.left, 2)
check.equal("bottom", insets.bottom, 3)
check.equal("right", insets.right, 4)

-- A solid texture, a block written into it exactly, and the refused sizes and blocks.
local red, blue = Color.New(1, 0, 0, 1), Color.New(0, 0, 1, 1)
local target = ComponentUtil.CreatTexture2D(8, 6, TextureFormat.RGBA32, false, false, red)
local block = ComponentUtil.CreatTexture2D(3, 2, TextureFormat.RGBA32, false, false, blue)
ComponentUtil.FillTextureByIndex(target, 5, 4, block)
check.cases("pixels after the block", {
  {name = "inside, bottom-left", x = 5, y = 4, want = blue}, {name = "inside, top-right", x = 7, y = 5, want = blue},
  {name = "left of it", x = 4, y = 4, want = red}, {name = "below it", x = 5, y = 3, want = red},
}, function(case)
  check.equal("pixel", target:GetPixel(case.x, case.y), case.want)
end)
check.cases("refused", {
  {name = "a block past the right edge", fn = function() ComponentUtil.FillTextureByIndex(target, 6, 0, block) end},
  {name = "a block past the top", fn = function() ComponentUtil.FillTextureByIndex(target, 0, 5, block) end},
  {name = "a negative place", fn = function() ComponentUtil.FillTextureByIndex(target, -1, 0, block) end},
  {name = "width 0", fn = function() ComponentUtil.CreatTexture2D(0, 4, TextureFormat.RGBA32, false, false, red) end},
  {name = "past the texture limit", fn = function() ComponentUtil.CreatTexture2D(1, 100000, TextureFormat.RGB24, false, false, red) end},
}, function(case)
  check.raises("raises", case.fn, "")
end)
check.equal("a refused block wrote nothing", target:GetPixel(6, 0), red)

-- PNG files: the folder made, the signature, a second save replacing the first.
local base = os.tmpname()
local path = base .. "_shots/deep/shot.png"
ComponentUtil.SaveTexture(target, path)
ComponentUtil.SaveTexture(block, path)
local file = assert(io.open(path, "rb"))
local bytes = file:read("*a")
file:close()
check.hex("PNG signature", bytes:sub(1, 8), "89 50 4E 47 0D 0A 1A 0A")
check.hex("the second picture's width", bytes:sub(17, 20), "00 00 00 03")
check.raises("a folder is no file", function() ComponentUtil.SaveTexture(target, base .. "_shots/deep") end, "names no file")
check.raises("no path", function() ComponentUtil.SaveTexture(target, "") end, "names no file")
os.remove(path)
os.remove(base .. "_shots/deep")
os.remove(base .. "_shots")
os.remove(base)
