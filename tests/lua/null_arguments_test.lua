-- Object arguments through the binding: a nil or destroyed object where an operation needs one
-- is a Lua error naming the member (never a crash), and where nil means "none" it is taken.
local check = require("support.check")

local function rect(name, width, height)
  local go = GameObject.New(name)
  local t = go:AddComponent("RectTransform")
  t.sizeDelta = Vector2.New(width or 100, height or 100)
  return t
end

-- A destroyed rect reads as null in C++, exactly like nil: both must be refused.
local gone = rect("gone")
Object.DestroyImmediate(gone.gameObject)
check.truthy("the rect is destroyed", IsNull(gone))

local refused = {
  {member = "MathUtil.GetLocalByAnchor", call = function(r) return MathUtil.GetLocalByAnchor(r, Vector2.New(1, 1)) end},
  {member = "MathUtil.GetWorldByAnchor", call = function(r) return MathUtil.GetWorldByAnchor(r, Vector2.New(1, 1)) end},
  {member = "KovaUIUtil.DOWidth", call = function(r) return KovaUIUtil.DOWidth(r, 50, 1) end},
  {member = "KovaUIUtil.DOHeight", call = function(r) return KovaUIUtil.DOHeight(r, 50, 1) end},
}
local cases = {}
for _, r in ipairs(refused) do
  cases[#cases + 1] = {name = r.member .. " nil", member = r.member, call = function() return r.call(nil) end}
  cases[#cases + 1] = {name = r.member .. " destroyed", member = r.member, call = function() return r.call(gone) end}
end
check.cases("refused", cases, function(case)
  check.raises("raises", case.call, case.member .. ": A live object is required")
end)

-- The same calls on a live rect still answer.
local live = rect("live", 200, 100)
check.equal("local anchor point", MathUtil.GetLocalByAnchor(live, Vector2.New(1, 1)), Vector2.New(100, 50))
check.equal("world anchor point", MathUtil.GetWorldByAnchor(live, Vector2.New(0, 0)), Vector3.New(-100, -50, 0))
check.truthy("a width tween", KovaUIUtil.DOWidth(live, 50, 1):IsActive())

-- Where nil means "none", it is taken: each case sets something, passes nil, and reads back.
local parent = rect("parent")
local child = rect("child")
local image = GameObject.New("image"):AddComponent("Image")
local label = GameObject.New("label"):AddComponent("CLabel")
local sprite = GameObject.New("sprite"):AddComponent("CSprite")
local atlas = GameObject.New("atlas"):AddComponent("CAtlas")
local material = image.material
check.cases("nil taken", {
  {name = "SetParent(nil) moves to the top", run = function()
    child:SetParent(parent)
    child:SetParent(nil)
    return child.parent == nil
  end},
  {name = "parent = nil moves to the top", run = function()
    child.parent = parent
    child.parent = nil
    return child.parent == nil
  end},
  {name = "AddChild with no parent", run = function()
    KovaUIUtil.AddChild(child, parent)
    KovaUIUtil.AddChild(child, nil)
    return child.parent == nil
  end},
  {name = "Atlas = nil clears the atlas", run = function()
    sprite.Atlas = atlas
    sprite.Atlas = nil
    return sprite.Atlas == nil
  end},
  {name = "sprite = nil shows none", run = function()
    image.sprite = nil
    return image.sprite == nil
  end},
  {name = "font = nil measures nothing", run = function()
    label.text = "some text"
    label.font = nil
    return label.font == nil and label.preferredWidth == 0
  end},
  {name = "mainTexture = nil clears it", run = function()
    material.mainTexture = nil
    return material.mainTexture == nil
  end},
  {name = "SetTarget(nil) aims at nothing", run = function()
    return KovaUIUtil.DOWidth(live, 10, 1):SetTarget(nil).target == nil
  end},
  {name = "SetSelectedGameObject(nil) clears", run = function()
    KovaUIUtil.SetSelectedGameObject(nil)
    return true
  end},
  {name = "ApplayClickEvent(nil) does nothing", run = function()
    KovaUIUtil.ApplayClickEvent(nil)
    return true
  end},
  {name = "Destroy(nil) does nothing", run = function()
    Object.Destroy(nil)
    Object.DestroyImmediate(nil)
    return true
  end},
}, function(case)
  check.truthy("read back", case.run())
end)
