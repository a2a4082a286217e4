-- Tween handles through the binding: made over a script's getter and setter, set up by
-- chaining, read back, run across frames on the engine clock (1/60 s a frame under kova-lua),
-- and killed; the ease and loop numbers.
local check = require("support.check")

check.cases("numbers", {
  {name = "Ease.Unset", got = Ease.Unset, want = 0},
  {name = "Ease.Linear", got = Ease.Linear, want = 1},
  {name = "Ease.OutQuad", got = Ease.OutQuad, want = 6},
  {name = "Ease.InOutBounce", got = Ease.InOutBounce, want = 31},
  {name = "Ease.Flash", got = Ease.Flash, want = 32},
  {name = "Ease.INTERNAL_Custom", got = Ease.INTERNAL_Custom, want = 37},
  {name = "LoopType.Yoyo", got = LoopType.Yoyo, want = 1},
  {name = "LoopType.Incremental", got = LoopType.Incremental, want = 2},
  {name = "TweenClock.Unscaled", got = TweenClock.Unscaled, want = 1},
}, function(case)
  check.equal("number", case.got, case.want)
end)

-- Settings read back through the handle; each setter returns a handle for chaining.
local value = 0
local tween = Tween.To(function() return value end, function(v) value = v end, 10, 1)
local chained = tween:SetEase(Ease.Linear):SetLoops(2, LoopType.Yoyo):SetDelay(0.5):SetId("fade")
check.truthy("a chained handle is another userdata", not rawequal(chained, tween))
check.cases("settings", {
  {name = "duration", want = 1},
  {name = "ease", want = Ease.Linear},
  {name = "loops", want = 2},
  {name = "loopType", want = LoopType.Yoyo},
  {name = "delay", want = 0.5},
  {name = "id", want = "fade"},
  {name = "snapping", want = false},
  {name = "completedLoops", want = 0},
}, function(case)
  check.equal("on the first handle", tween[case.name], case.want)
  check.equal("on the chained handle", chained[case.name], case.want)
end)
check.truthy("active", tween:IsActive())
tween:Kill()
check.falsy("killed", tween:IsActive())
check.falsy("every copy sees it ended", chained:IsActive())
check.equal("an ended tween answers the defaults", tween.duration, 0)
tween:Kill()  -- killing an ended tween is harmless

-- A linear tween of a vector over 0.5 s: halfway and done, with its callbacks in order.
local position = Vector2.New(0, 0)
local events = {}
local moving = Tween.To(function() return position end, function(v) position = v end, Vector2.New(30, 60), 0.5)
    :SetEase(Ease.Linear)
    :SetOnStart(function() events[#events + 1] = "start" end)
    :SetOnComplete(function() events[#events + 1] = "complete" end)
local target = GameObject.New("target")
local targeted = Tween.To(function() return 0 end, function() end, 1, 5):SetTarget(target)
check.truthy("target read back", rawequal(targeted.target, target))

-- A custom ease from a curve: the value jumps to the curve's 1 and stays.
local stepped = 0
local curve = AnimationCurve.New({Keyframe.New(0, 1), Keyframe.New(1, 1)})
Tween.To(function() return stepped end, function(v) stepped = v end, 4, 1):SetEase(curve)

coroutine.start(function()
  coroutine.wait(0.25)
  check.near("halfway x", position.x, 15, 1)
  check.near("halfway y", position.y, 30, 2)
  check.equal("started once", table.concat(events, ","), "start")
  check.near("the curve's ease holds the end", stepped, 4, 1e-4)
  Object.DestroyImmediate(target)
  coroutine.wait(0.3)
  check.equal("end value", position, Vector2.New(30, 60))
  check.equal("callbacks", table.concat(events, ","), "start,complete")
  check.falsy("completed", moving:IsActive())
  check.falsy("a destroyed target kills its tween", targeted:IsActive())
end)

-- A script error in a callback is caught and logged by the platform; the tween goes on.
local after = 0
Tween.To(function() return after end, function(v) after = v end, 1, 0.1)
    :SetOnUpdate(function() error("callback failure") end)
coroutine.start(function()
  coroutine.wait(0.2)
  check.equal("the tween went on to its end", after, 1)
end)
