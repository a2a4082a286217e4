-- The widgets through the binding: a sprite's atlas set directly, a label's sizes and what of
-- its text fits, a texture path without a loader never calling back, and the tween shortcuts
-- returning handles a script chains settings on.
local check = require("support.check")

local function widget(name, kind)
  local go = GameObject.New(name)
  go:AddComponent("RectTransform")
  return go:AddComponent(kind)
end

-- An atlas set directly: a different one clears the sprite name and the path, the same one
-- changes nothing, a destroyed one reads as nil.
local sprite = widget("icon", "CSprite")
local atlasA = GameObject.New("atlasA"):AddComponent("CAtlas")
local atlasB = GameObject.New("atlasB"):AddComponent("CAtlas")
sprite.Atlas = atlasA
check.truthy("atlas read back", rawequal(sprite.Atlas, atlasA))
sprite.SpriteName = "missing"
check.equal("a name the atlas lacks is kept", sprite.SpriteName, "missing")
check.equal("and shows nothing", sprite.sprite, nil)
sprite.Atlas = atlasA
check.equal("the same atlas keeps the name", sprite.SpriteName, "missing")
sprite.Atlas = atlasB
check.equal("another atlas clears the name", sprite.SpriteName, "")
check.equal("and the path", sprite.Path, "")
Object.DestroyImmediate(atlasB.gameObject)
check.equal("a destroyed atlas reads nil", sprite.Atlas, nil)
sprite.Size = Vector2.New(40, 20)
check.equal("sprite size", sprite.Size, Vector2.New(40, 20))
check.equal("sprite width", sprite.Width, 40)

-- A label's sizes: what of its text fits the rectangle (one line of the built-in font, 24
-- high at size 20), and whether the text needs more height than the font size (a line does).
local label = widget("label", "CLabel")
label.fontSize = 20
label.Size = Vector2.New(100, 24)
check.cases("label texts", {
  {name = "one line", text = "abcdefghij", height = 24, over = true, shown = "abcdefghij"},
  {name = "three lines", text = string.rep("abcdefghij", 3), height = 72, over = true, shown = "abcdefghij"},
  {name = "empty", text = "", height = 0, over = false, shown = ""},
}, function(case)
  label.text = case.text
  label:ValidSize()
  check.equal("preferred height", label.preferredHeight, case.height)
  check.equal("IsOver", label.IsOver, case.over)
  check.equal("shown", label.ShowText, case.shown)
end)
check.equal("label width", label.Width, 100)
label.Height = 50
check.equal("label size", label.Size, Vector2.New(100, 50))
local notified
label:AddSizeChange(function(size) notified = size end)
label.Width = 80
check.equal("size change heard", notified, Vector2.New(80, 50))

-- A texture path with no loader installed: the path is kept, the callback never comes.
local texture = widget("picture", "CTexture")
local called = false
texture:SetLoadCompleteBack(function() called = true end)
texture.Path = "ui/bg/none"
check.equal("path kept", texture.Path, "ui/bg/none")

-- The tween shortcuts give handles: settings chain and callbacks run.
local done = {}
local function mark(name) return function() done[#done + 1] = name end end
sprite.color = Color.New(1, 1, 1, 1)
local colour = sprite:DOColor(Color.New(1, 0, 0, 1), 0.5):SetEase(Ease.Linear):SetId("colour"):SetOnComplete(mark("colour"))
check.equal("chained id", colour.id, "colour")
check.truthy("aimed at the sprite", rawequal(colour.target, sprite))
local filled = widget("bar", "CSprite")
filled.type = Image.Type.Filled
filled:DOFillAmount(0.25, 0.5):SetOnComplete(mark("fill"))
local faded = widget("faded", "CSprite")
faded:DOFade(0, 0.5):SetOnComplete(mark("fade"))
local blended = widget("blended", "CSprite")
blended.color = Color.New(0, 0, 0, 1)
blended:DOBlendableColor(Color.New(0.5, 0, 0, 1), 0.5)
blended:DOBlendableColor(Color.New(0, 0.5, 0, 1), 0.5)
local graded = widget("graded", "CSprite")
local gradient = ColorGradient.New({GradientColorKey.New(Color.New(0, 0, 1, 1), 0), GradientColorKey.New(Color.New(0, 1, 0, 1), 1)},
                                   {GradientAlphaKey.New(1, 0), GradientAlphaKey.New(0.5, 1)})
check.equal("gradient halfway", gradient:Evaluate(0.5), Color.New(0, 0.5, 0.5, 0.75))
check.equal("keys are copies", gradient.colorKeys[2].color, Color.New(0, 1, 0, 1))
graded:DOGradientColor(gradient, 0.5):SetEase(Ease.Linear):SetOnComplete(mark("gradient"))
texture.color = Color.New(1, 1, 1, 1)
texture:DOFade(0.5, 0.5):SetOnComplete(mark("texture fade"))
local killed = texture:DOColor(Color.New(0, 0, 0, 1), 5)
killed:Kill()

coroutine.start(function()
  coroutine.wait(1)
  check.falsy("no loader: no callback", called)
  check.equal("colour end", sprite.color, Color.New(1, 0, 0, 1))
  check.near("fill end", filled.fillAmount, 0.25)
  check.near("fade end", faded.Alpha, 0)
  -- Each adds its own change (the second one's counted from the colour after the first one's
  -- first step), instead of the last one setting the colour outright.
  check.near("blendable red from the first", blended.color.r, 0.5, 0.05)
  check.near("blendable green from the second", blended.color.g, 0.5, 1e-5)
  check.equal("gradient end", graded.color, Color.New(0, 1, 0, 0.5))
  check.near("texture fade end", texture.Alpha, 0.5)
  table.sort(done)
  check.equal("completions", table.concat(done, ","), "colour,fade,fill,gradient,texture fade")
  check.falsy("a killed shortcut stays dead", killed:IsActive())
end)
