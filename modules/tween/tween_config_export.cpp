/*
 * Turns a subtree's tween behaviours into plain script values, puts them into the live
 * configuration and saves that as a script file. Export opens the nested tables for the
 * generator's name and type, fills them through BehaviourValue, StepValue and ArgumentsValue, and
 * calls WriteFile after each entry. The nested tables are handles into the configuration, so an
 * entry set there is part of the text that WriteFile serialises.
 */
#include <filesystem>
#include <string>

#include "foundation/foundation.h"
#include "modules/tween/tween_config.h"
#include "modules/tween/tween_config_access.h"
#include "modules/tween/tween_generate.h"
#include "platform/console.h"
#include "platform/files.h"

namespace kova::tween_config {
namespace {

using platform::Value;

// Only the member that the kind uses is stored. Import chooses by the same class tests, so a new
// argument class needs a branch on both sides.
Value ArgumentsValue(const TweenArguments& a, TweenFunc func) {
  if (TweenArguments::IsVec3Func(func)) {
    return Value(Value::Map{{Value("x"), Value(a.Vec3.x)}, {Value("y"), Value(a.Vec3.y)}, {Value("z"), Value(a.Vec3.z)}});
  }
  if (TweenArguments::IsFvalFunc(func)) return Value(a.Fval);
  if (TweenArguments::IsColorFunc(func)) {
    return Value(Value::Map{{Value("r"), Value(a.Color.r)}, {Value("g"), Value(a.Color.g)},
                            {Value("b"), Value(a.Color.b)}, {Value("a"), Value(a.Color.a)}});
  }
  return Value();  // kinds 14 to 16 carry no value
}

Value StepValue(const TweenNode& node, float scale) {
  Value::Map step{{Value("nodeName"), Value(node.NodeName)},
                  {Value("tweenFunc"), Value(static_cast<int>(node.TweenFunc))},
                  {Value("loopTimes"), Value(node.LoopTimes)},
                  {Value("loopType"), Value(node.LoopType)},
                  {Value("easeType"), Value(node.EaseType)},
                  {Value("useCurveEase"), Value(node.UseCurveEase)}};
  if (node.UseCurveEase) {
    Value::List frames;
    for (const platform::Keyframe& key : node.EaseCurve.keys()) {
      // Four numbers per key in one flat list: two keys give eight numbers.
      for (float number : {key.time, key.value, key.inTangent, key.outTangent}) frames.emplace_back(number);
    }
    step.emplace_back(Value("curveFrames"), Value(std::move(frames)));
  }
  // Stored already scaled: a Time of 0.5 with scale 2 is written as 1, which is why import sets
  // the generator's scale back to 1.
  step.emplace_back(Value("time"), Value(node.Time * scale));
  step.emplace_back(Value("delay"), Value(node.Delay * scale));
  step.emplace_back(Value("isInitArgs"), Value(node.IsInitArgs));
  // A nil value adds no field, and import does not ask for one with these kinds.
  if (Value args = ArgumentsValue(node.Args, node.TweenFunc); !args.IsNil()) step.emplace_back(Value("args"), args);
  if (Value init = ArgumentsValue(node.InitArgs, node.TweenFunc); !init.IsNil()) step.emplace_back(Value("initArgs"), init);
  if (!node.CompleteBehaviours.empty()) {
    Value::List names;
    for (const auto& behaviour : node.CompleteBehaviours) {
      // An empty slot keeps its place, so the names stay in step with the array.
      names.emplace_back(behaviour ? behaviour->gameObject()->name() : std::string());
    }
    step.emplace_back(Value("completeBehaviours"), Value(std::move(names)));
  }
  return Value(std::move(step));
}

Value BehaviourValue(const TweenBehaviour& behaviour, float scale) {
  Value::Map entry{{Value("isCallPlay"), Value(behaviour.IsCallPlay)}};
  // Steps are keyed from 1 like a script sequence: TweenNodes[0] goes under 1, and import reads
  // from 1 up to the table's length.
  for (std::size_t i = 0; i < behaviour.TweenNodes.size(); ++i) {
    entry.emplace_back(Value(static_cast<int>(i + 1)), StepValue(behaviour.TweenNodes[i], scale));
  }
  return Value(std::move(entry));
}

void WriteFile(const platform::LuaTable& config) {
  const std::string text = ScriptFunction("table.tostring2").Invoke<std::string>(config, std::string(), true);
  const std::filesystem::path folder = std::filesystem::path(SystemConfig::LuaFilePathPackIn()) / "Config" / "Data";
  platform::Console::Log(SystemConfig::LuaFilePathPackIn());
  std::filesystem::create_directories(folder);
  platform::ReplaceFileAtomically((folder / "CfgTween.lua").string(),
                                  std::string(kFilePrefix) + text + std::string(kFileSuffix));
}

}  // namespace

void Export(TweenGenerate& generator) {
  const platform::LuaTable config = Configuration();
  const platform::LuaTable sets = TableIn(config, generator.ConfigName(), true).value();
  const platform::LuaTable entries = TableIn(sets, generator.TypeKey(), true).value();
  const std::string rootName = generator.gameObject()->name();
  for (TweenBehaviour* behaviour : generator.Behaviours()) {
    // The entry is replaced whole, so steps of a longer earlier export do not linger. Among
    // same-named objects the last in tree order stays.
    entries.Set(Value(ObjectKey(*behaviour->gameObject(), rootName)), BehaviourValue(*behaviour, generator.timeScale));
    WriteFile(config);
  }
}

}  // namespace kova::tween_config
