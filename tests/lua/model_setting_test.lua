-- The model settings reader as a character screen uses it: a settings text read into the
-- script's own table, motion queries, the layout table, and the trigger actions of hit areas.
local check = require("support.check")

local text = [[{"name": "hero01", "model": "hero01.model.json", "textures": ["a.png", "b.png"],
  "hit_areas": [{"id": "D_HEAD", "name": "head"}],
  "motions": {"idle": [{"file": "idle.mtn"}], "tap": [{"file": "tap.mtn", "fade_in": 250}]},
  "layout": {"width": 2}, "flags": [true, 3],
  "trigger": [{"id": "D_HEAD", "actionType": "tap", "action": "nod", "face": "smile"}]}]]
local settings = ModelSettingJson.New(text)

check.equal("name", settings:GetModelName(), "hero01")
check.equal("no pose: nil", settings:GetPoseFile(), nil)
check.equal("textures", #settings:GetTextureFiles(), 2)
local groups = settings:GetMotionGroupNames()
check.equal("groups in document order", groups[1] .. "," .. groups[2], "idle,tap")
check.equal("default fade", settings:GetMotionFadeIn("idle", 0), 1000)
check.equal("given fade", settings:GetMotionFadeIn("tap", 0), 250)
check.falsy("no walk group", settings:ExistMotion("walk"))
check.equal("no walk motions", settings:GetMotionNum("walk"), 0)
check.raises("a texture past the list", function() settings:GetTextureFile(2) end, "outside the bounds")

local layout = {}
check.truthy("a layout", settings:GetLayout(layout))
check.equal("layout width", layout.width, 2)
check.raises("a layout key already there", function() settings:GetLayout(layout) end, "same key")

local tree = settings:LuaSetJson({})
check.equal("the tree's name", tree.name, "hero01")
check.equal("a motion file", tree.motions.tap[1].file, "tap.mtn")
check.equal("a boolean element is text", tree.flags[1], "True")
check.equal("a number element", tree.flags[2], 3)

check.equal("the head's tap", settings:GetHitActionByName("head", "tap"), "nod")
check.equal("a trigger value", settings:GetTriggerVal("D_HEAD", "face"), "smile")
check.equal("no trigger for the body", settings:GetTriggerVal("D_BODY", "face"), "")
check.equal("no trigger list: empty", ModelSettingJson.New("{}"):GetHitActionByName("head", "tap"), "")
check.raises("no trigger list: an error", function() ModelSettingJson.New("{}"):GetTriggerVal("D_HEAD", "face") end,
             "trigger")
check.raises("not JSON", function() ModelSettingJson.New("{oops") end, "model settings")
print("model settings ok")
