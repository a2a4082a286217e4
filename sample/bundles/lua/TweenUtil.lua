-- Tween helpers of the scripts. makeAnimationCurve turns a flat list of numbers, four per key
-- (time, value, in-tangent, out-tangent), into a curve: the tween configuration stores curve
-- eases that way.
TweenUtil = {}

function TweenUtil.makeAnimationCurve(frames)
  local keys = {}
  for i = 1, #frames - 3, 4 do
    keys[#keys + 1] = Keyframe.New(frames[i], frames[i + 1], frames[i + 2], frames[i + 3])
  end
  return AnimationCurve.New(keys)
end
