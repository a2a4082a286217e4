-- Members bound for the scripts: the widgets' ray-cast filter, the box collider's white source,
-- the canvas, canvas group and canvas scaler settings, and killing tweens by target and by id.
local check = require("support.check")

local function widget(name, kind, parent)
  local go = GameObject.New(name)
  go:AddComponent("RectTransform")
  if parent then go.transform:SetParent(parent.transform, false) end
  return go:AddComponent(kind)
end

local canvasObject = GameObject.New("Canvas")
canvasObject:AddComponent("RectTransform")
local canvas = canvasObject:AddComponent("Canvas")
-- The canvas covers the screen: its centre is under every widget (each centred, 100 x 100).
local centre = Vector2.New(canvasObject.transform.rect.width / 2, canvasObject.transform.rect.height / 2)

-- A widget that considers alpha is hit only while it is visible.
check.cases("IsRaycastLocationValid", {
  {name = "CSprite", kind = "CSprite"}, {name = "CTexture", kind = "CTexture"}, {name = "CLabel", kind = "CLabel"},
}, function(case)
  local w = widget(case.name, case.kind, canvasObject)
  check.truthy("hit by default", w:IsRaycastLocationValid(centre, nil))
  w.raycastConsiderAlpha = true
  w.color = Color.New(1, 1, 1, 0)
  check.falsy("an invisible widget that considers alpha", w:IsRaycastLocationValid(centre, nil))
  w.raycastConsiderAlpha = false
  check.truthy("one that does not", w:IsRaycastLocationValid(centre, nil))
end)

-- A texture of no size with a pixel threshold: not hit (no division by zero).
local flat = widget("flat", "CTexture", canvasObject)
flat.texture = flat.mainTexture
flat.alphaHitTestMinimumThreshold = 0.5
check.truthy("the white texture is hit where it has area", flat:IsRaycastLocationValid(centre, nil))
flat.Size = Vector2.New(0, 0)
check.falsy("no area, no hit", flat:IsRaycastLocationValid(centre, nil))
flat.Size = Vector2.New(0, 40)
check.falsy("no width, no hit", flat:IsRaycastLocationValid(centre, nil))

local box = widget("box", "CBoxCollider", canvasObject)
check.equal("a box collider draws its quad by default", box.showWhiteSource, true)
box.showWhiteSource = false
check.equal("an invisible hit area", box.showWhiteSource, false)

check.equal("sorting order", canvas.sortingOrder, 0)
canvas.sortingOrder = 40000
check.equal("clamped to the engine's range", canvas.sortingOrder, 32767)
local inner = widget("inner", "Canvas", canvasObject)
check.falsy("a nested canvas", inner.isRootCanvas)
inner.overrideSorting = true
inner.sortingOrder = 7
check.equal("override sorting", inner.overrideSorting, true)
check.equal("its own order", inner.sortingOrder, 7)

local group = canvasObject:AddComponent("CanvasGroup")
group.alpha = 1.5
check.equal("alpha clamped", group.alpha, 1)
group.alpha = 0.25
check.near("alpha", group.alpha, 0.25)
group.interactable = false
group.blocksRaycasts = false
check.falsy("interactable", group.interactable)
check.falsy("blocks ray casts", group.blocksRaycasts)

local scaler = canvasObject:AddComponent("CanvasScaler")
scaler.uiScaleMode = CanvasScaler.ScaleMode.ScaleWithScreenSize
scaler.referenceResolution = Vector2.New(640, 360)
scaler.screenMatchMode = CanvasScaler.ScreenMatchMode.MatchWidthOrHeight
scaler.matchWidthOrHeight = 2
check.equal("scale mode", scaler.uiScaleMode, CanvasScaler.ScaleMode.ScaleWithScreenSize)
check.equal("match clamped", scaler.matchWidthOrHeight, 1)

-- Tweens killed by their target and by their id; others run on.
local a = widget("a", "CSprite", canvasObject)
local b = widget("b", "CSprite", canvasObject)
a:DOFade(0, 5)
a:DOColor(Color.New(1, 0, 0, 1), 5)
local byId = b:DOFade(0, 5):SetId("fades")
local other = b:DOColor(Color.New(0, 1, 0, 1), 5)
check.truthy("a is tweening", Tweens.IsTweening(a))
check.equal("both of a's tweens ended", Tweens.KillByTarget(a, false), 2)
check.falsy("a is still", Tweens.IsTweening(a))
check.truthy("the id is running", Tweens.IsTweeningId("fades"))
check.equal("one tween of that id", Tweens.KillById("fades"), 1)
check.falsy("killed by id", byId:IsActive())
check.truthy("b's other tween runs on", other:IsActive())
local done = false
other:SetOnComplete(function() done = true end)
check.equal("killed completing", Tweens.KillByTarget(b, true), 1)
check.truthy("completing calls its completion", done)
check.equal("nothing left to kill", Tweens.KillByTarget(nil, false), 0)
