-- KovaUIUtil, StringUtil through the binding: group alpha and fades, gray on inactive children,
-- the size tweens stepping whole widths frame by frame, the pointer-event conversions chosen by
-- the argument's class, texts clipped and broken, and nil or destroyed objects refused.
local check = require("support.check")

local function rect(name, parent, width, height)
  local go = GameObject.New(name)
  local t = go:AddComponent("RectTransform")
  if parent then t:SetParent(parent) end
  t.sizeDelta = Vector2.New(width or 100, height or 100)
  return t
end

-- Group alpha multiplies up the parents; a fade is a handle that SetGroupAlpha kills.
local outer = rect("outer")
local inner = rect("inner", outer)
local leaf = rect("leaf", inner)
check.equal("no groups", KovaUIUtil.GetGroupAlpha(leaf.gameObject), 1)
KovaUIUtil.SetGroupAlpha(outer.gameObject, 0.5)
KovaUIUtil.SetGroupAlpha(inner.gameObject, 0.5)
check.equal("two halves", KovaUIUtil.GetGroupAlpha(leaf.gameObject), 0.25)
local fade = KovaUIUtil.DOFade(inner.gameObject, 0, 1):SetEase(Ease.Linear)
check.truthy("a fade handle", fade:IsActive())
check.equal("its duration", fade.duration, 1)
KovaUIUtil.SetGroupAlpha(inner.gameObject, 1)
check.falsy("SetGroupAlpha killed the fade", fade:IsActive())
check.equal("alpha as set", KovaUIUtil.GetGroupAlpha(leaf.gameObject), 0.5)

-- Gray reaches inactive descendants; without children only the object's own widget.
local top = rect("grayTop")
local topSprite = top.gameObject:AddComponent("CSprite")
local hidden = rect("grayHidden", top)
local hiddenSprite = hidden.gameObject:AddComponent("CSprite")
hidden.gameObject:SetActive(false)
KovaUIUtil.SetGray(top.gameObject, true)
check.truthy("own widget gray", topSprite.Gray)
check.truthy("inactive child gray", hiddenSprite.Gray)
KovaUIUtil.SetGray(top.gameObject, false, false)
check.falsy("own widget back", topSprite.Gray)
check.truthy("child left alone", hiddenSprite.Gray)
KovaUIUtil.SetGray(outer.gameObject, true, false)  -- no gray widget there: nothing happens

check.cases("texts", {
  {name = "clipped at 3", got = StringUtil.ChangeToLimitStr("abcdef", 3, "..."), want = "abc..."},
  {name = "limit equal to the length", got = StringUtil.ChangeToLimitStr("abcdef", 6, "..."), want = "abcdef"},
  {name = "limit above the length", got = StringUtil.ChangeToLimitStr("abcdef", 9, "..."), want = "abcdef"},
  {name = "counted in 16-bit units", got = StringUtil.ChangeToLimitStr("中文字符", 2, "…"), want = "中文…"},
  {name = "bad UTF-8 counts as U+FFFD", got = StringUtil.GetStrLength("a\255b"), want = 3},
  {name = "BR", got = StringUtil.BR("a\\nb\\n"), want = "a\nb\n"},
  {name = "BR leaves a lone backslash", got = StringUtil.BR("a\\b"), want = "a\\b"},
}, function(case)
  check.equal("result", case.got, case.want)
end)

-- DOWidth passes only whole widths on its way from 100 to 151, and ends there.
local bar = rect("bar", nil, 100, 20)
local widths, completed = {}, false
local grow = KovaUIUtil.DOWidth(bar, 151, 1):SetEase(Ease.Linear)
    :SetOnUpdate(function() widths[#widths + 1] = bar.rect.width end)
    :SetOnComplete(function() completed = true end)
local tall = KovaUIUtil.DOHeight(bar, 40, 0.5)
check.truthy("width tween aimed at the rect", rawequal(grow.target, bar))
check.equal("snapping on", grow.snapping, true)
coroutine.start(function()
  coroutine.step(70)
  check.truthy("the tween completed", completed)
  check.truthy("steps seen", #widths >= 59)
  for i, w in ipairs(widths) do
    check.equal("whole width at step " .. i, w, math.floor(w))
    if i > 1 then check.truthy("never shrinks at step " .. i, w >= widths[i - 1]) end
  end
  check.equal("end width", bar.rect.width, 151)
  check.equal("end height", bar.rect.height, 40)
  check.falsy("height tween ended", tall:IsActive())
end)

-- The pointer-event overloads: a click's record picks them by its class. (The hit area takes
-- the synthetic click whatever its click count; CClick wants a count of 1.)
local panel = rect("panel", nil, 200, 100)
panel.position = Vector3.New(30, 40, 5)
local seen
panel.gameObject:AddComponent("CBoxCollider"):AddClick(function(e) seen = e end)
KovaUIUtil.ApplayClickEvent(panel.gameObject)
check.truthy("a click record", seen ~= nil)
local local1 = KovaUIUtil.ScreenToLocal(panel, seen)
check.equal("event overload", local1, Vector2.New(seen.position.x - 30, seen.position.y - 40))
check.equal("screen-point overload agrees", KovaUIUtil.ScreenToLocal(panel, seen.position), local1)
check.equal("world point on the rect's plane", KovaUIUtil.ScreenToWorld(panel, seen),
            Vector3.New(seen.position.x, seen.position.y, 5))
check.raises("ScreenToWorld takes no screen point", function() KovaUIUtil.ScreenToWorld(panel, Vector2.New(1, 1)) end,
             "PointerEventData expected")

-- Objects must be there: nil and destroyed ones raise instead of crashing the client.
local gone = rect("gone")
local goneObject = gone.gameObject
Object.DestroyImmediate(goneObject)
check.cases("missing objects", {
  {name = "SetWidth nil", call = function() KovaUIUtil.SetWidth(nil, 5) end},
  {name = "GetGroupAlpha destroyed", call = function() KovaUIUtil.GetGroupAlpha(goneObject) end},
  {name = "SetGroupAlpha nil", call = function() KovaUIUtil.SetGroupAlpha(nil, 1) end},
  {name = "DOFade nil", call = function() KovaUIUtil.DOFade(nil, 0, 1) end},
  {name = "DOWidth destroyed", call = function() KovaUIUtil.DOWidth(gone, 5, 1) end},
  {name = "SetGray nil", call = function() KovaUIUtil.SetGray(nil, true) end},
  {name = "ScreenToLocal nil", call = function() KovaUIUtil.ScreenToLocal(nil, seen) end},
  {name = "SetLayer nil", call = function() KovaUIUtil.SetLayer(nil, 5) end},
  {name = "AutoSize nil", call = function() KovaUIUtil.AutoSize(nil) end},
}, function(case)
  check.raises("raises", case.call, case.part or "A live object is required")
end)
check.equal("ApplayClickEvent takes nil", KovaUIUtil.ApplayClickEvent(nil), nil)
