-- The pointer listeners through the binding, as far as a script reaches them without pointer
-- input: the facade adding its components and making the graphic a ray-cast target, Lua
-- functions as handlers reached by synthetic clicks, errors of a handler coming back to the
-- script, nil clearing a handler, and time alone never making a long press.
local check = require("support.check")

local function widget(name)
  local go = GameObject.New(name)
  go:AddComponent("RectTransform")
  local image = go:AddComponent("Image")
  image.raycastTarget = false
  return go, image
end

-- The facade adds one CClick per object and makes the graphic a ray-cast target.
local button, image = widget("button")
UIEventListener.AddClick(button, function() end)
UIEventListener.AddMouseDown(button, function() end)
local click = button:GetComponent("KovaUI.Script.Core.CClick")
check.truthy("a CClick added", click ~= nil)
check.truthy("the graphic is a ray-cast target", image.raycastTarget)
UIEventListener.AddDoubleClick(button, function() end)
check.truthy("the same CClick for the next handler", rawequal(button:GetComponent("KovaUI.Script.Core.CClick"), click))
UIEventListener.AddEnter(button, function() end)
check.truthy("enter and exit on their own component", button:GetComponent("CEnterExit") ~= nil)

-- A synthetic click is a single tap: CClick plays its sound and calls its click handler once.
local sounds, clicks = {}, 0
KovaUIAgent.SetPlaySoundFun(function(key) sounds[#sounds + 1] = key end)
click.clickSound = "tap"
UIEventListener.AddClick(button, function() clicks = clicks + 1 end)
KovaUIUtil.ApplayClickEvent(button)
check.equal("sound played", table.concat(sounds, ","), "tap")
check.equal("one click of count 1", clicks, 1)

-- The hit area takes every click: handlers get the record, Remove clears, errors come back.
local area = GameObject.New("area"):AddComponent("CBoxCollider")
local log = {}
area:AddClick(function(e) log[#log + 1] = "click " .. e.clickCount end)
area:AddSelect(function(on) log[#log + 1] = "select " .. tostring(on) end)
KovaUIUtil.ApplayClickEvent(area.gameObject)
check.equal("click handler ran", table.concat(log, ","), "click 1")
area:RemoveClick()
KovaUIUtil.ApplayClickEvent(area.gameObject)
check.equal("removed handler is gone", #log, 1)
area:AddClick(function() error("handler failure") end)
check.raises("a handler's error reaches the calling script", function() KovaUIUtil.ApplayClickEvent(area.gameObject) end,
             "handler failure")
area:AddClick(nil)
KovaUIUtil.ApplayClickEvent(area.gameObject)  -- nil cleared it: nothing runs

-- Handler types are the functions themselves.
local f = function() end
check.cases("handler types", {
  {name = "VoidDelegate"}, {name = "PointerDelegate"}, {name = "BoolDelegate"}, {name = "Vector2Delegate"},
}, function(case)
  check.truthy("New gives the function back", rawequal(UIEventListener[case.name].New(f), f))
end)
check.raises("a handler must be a function", function() UIEventListener.AddClick(button, 5) end, "UIEventListener.AddClick")

-- A long press needs a press: frames alone never call it.
local long = 0
UIEventListener.AddLongClick(button, function() long = long + 1 end)
UIEventListener.AddFirstLongClick(button, function() long = long + 1 end)
coroutine.start(function()
  coroutine.wait(1.5)
  check.equal("no long press without a press", long, 0)
  Object.DestroyImmediate(button)
  coroutine.step()
  check.truthy("the listener went with its object", IsNull(click))
end)
