// The tween configuration "CfgTween", which the scripts' configuration store hands out
// (ConfigMgr.getConfig("CfgTween")), and its script file <scripts>/Config/Data/CfgTween.lua:
//   CfgTween[generator name][TypeKey][object key] = {isCallPlay = bool, [1] = step, [2] = step ...}
// The object key is "transform" for an object named like the generator's object, else the
// object's name (so same-named objects share one entry). A step holds "nodeName", "tweenFunc",
// "loopTimes", "loopType", "easeType", "useCurveEase", "curveFrames" (time, value, in- and
// out-tangent per key, only with a curve ease), "time" and "delay" (times the generator's
// timeScale), "isInitArgs", "args" and "initArgs" ({x, y, z}, a number or {r, g, b, a} by the
// kind's argument class; absent for kinds 14 to 16) and "completeBehaviours" (object names,
// only when there are some). Main thread, with a live script client.
#pragma once

namespace kova {
class TweenGenerate;
}

namespace kova::tween_config {

// Writes the subtree's behaviours into the configuration and, after each, the whole
// configuration as the script file (serialised by the scripts' "table.tostring2"); nothing is
// written for a subtree without behaviours. InvalidOperationException without the scripts'
// configuration store; IOException when the file cannot be written.
void Export(TweenGenerate& generator);
// Sets the generator's timeScale to 1 and rebuilds the subtree's behaviours from the
// configuration: nothing changes when the generator's set is missing. A missing or mistyped
// value raises FormatException and stops the import: behaviours rebuilt before keep their
// steps, the current one the steps read so far, and no step gets its completion behaviours.
void Import(TweenGenerate& generator);

}  // namespace kova::tween_config
