-- Animation curves and key frames through the binding: built from key lists, evaluated, keys
-- added and read back, wrap modes; both are copies.
local check = require("support.check")

local key = Keyframe.New(0.5, 2, 1, -1)
check.cases("key fields", {
  {name = "time", want = 0.5}, {name = "value", want = 2}, {name = "inTangent", want = 1}, {name = "outTangent", want = -1},
}, function(case)
  check.equal("field", key[case.name], case.want)
end)
key.value = 3
check.equal("a key's field is writable", key.value, 3)
check.equal("Keyframe.New(t, v) has flat tangents", Keyframe.New(1, 2).outTangent, 0)

local linear = AnimationCurve.Linear(0, 0, 2, 10)
check.cases("Linear", {
  {name = "start", time = 0, want = 0},
  {name = "middle", time = 1, want = 5},
  {name = "end", time = 2, want = 10},
  {name = "clamped after", time = 3, want = 10},
  {name = "clamped before", time = -1, want = 0},
}, function(case)
  check.near("value", linear:Evaluate(case.time), case.want)
end)

local easing = AnimationCurve.EaseInOut(0, 0, 1, 1)
check.near("ease in-out middle", easing:Evaluate(0.5), 0.5)
check.truthy("ease in-out starts slowly", easing:Evaluate(0.1) < 0.1)

-- Keys in any order are sorted; a second key at a time already taken is refused.
local curve = AnimationCurve.New({Keyframe.New(1, 10), Keyframe.New(0, 0)})
check.equal("length", curve.length, 2)
check.equal("sorted", curve.keys[1].time, 0)
check.equal("AddKey's index", curve:AddKey(0.5, 5), 1)
check.equal("AddKey of a Keyframe", curve:AddKey(Keyframe.New(2, 20)), 3)
check.equal("a taken time", curve:AddKey(0.5, 7), -1)
check.equal("keys read back", curve.keys[2].value, 5)
local keys = curve.keys
keys[1].value = 99
check.equal("keys are copies", curve.keys[1].value, 0)

curve.postWrapMode = WrapMode.Loop
check.equal("wrap mode", curve.postWrapMode, WrapMode.Loop)
check.near("looping after the end", curve:Evaluate(2.5), curve:Evaluate(0.5))
check.equal("WrapMode.PingPong", WrapMode.PingPong, 2)
check.equal("an empty curve", AnimationCurve.New():Evaluate(1), 0)
check.raises("a key list of another type", function() AnimationCurve.New({1, 2}) end, "array of Keyframe")
