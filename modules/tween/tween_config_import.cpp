/*
 * Rebuilds a subtree's tween behaviours from the stored configuration in two passes. The first
 * walks the objects of the subtree, replaces the behaviour of each one that has an entry and reads
 * its steps through EntryReader, which turns a wrong value into an exception carrying its path.
 * Completion names are only collected on the way, because a step may name an object that comes
 * later in the walk. The second pass, ResolveChains, turns the names into references once the
 * behaviours exist.
 */
#include <cmath>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "modules/tween/tween_config.h"
#include "modules/tween/tween_config_access.h"
#include "modules/tween/tween_generate.h"

namespace kova::tween_config {
namespace {

using platform::LuaTable;
using platform::Value;

// Reads one entry strictly: a missing or mistyped value is a FormatException naming it.
class EntryReader {
 public:
  // `where` is the path shown in errors. Table and Step extend it, so a nested failure reads like
  // "name.tweenIn.transform[2].args".
  EntryReader(LuaTable table, std::string where) : table_(std::move(table)), where_(std::move(where)) {}

  double Number(const char* key) const {
    const Value v = table_.Get(Value(key));
    if (!v.IsNumber()) Fail(key, "a number");
    return v.ToDouble();
  }
  std::int32_t Integer(const char* key) const {
    // Script numbers are doubles, so a fraction is cut towards zero: 2.9 gives 2 and -1.5 gives
    // -1.
    const double d = std::trunc(Number(key));
    // Written as a negated range test so that NaN, which fails both comparisons, is refused too.
    // The check must precede the cast, which is undefined for a value out of range.
    if (!(d >= -2147483648.0 && d <= 2147483647.0)) Fail(key, "a 32-bit number");
    return static_cast<std::int32_t>(d);
  }
  bool Bool(const char* key) const {
    const Value v = table_.Get(Value(key));
    if (!v.Is<bool>()) Fail(key, "true or false");
    return v.AsBool();
  }
  // A text, or empty when absent.
  std::string OptionalText(const char* key) const {
    const Value v = table_.Get(Value(key));
    if (v.IsNil()) return {};
    if (v.Kind() != platform::ValueKind::String) Fail(key, "a text");
    return v.AsString();
  }
  EntryReader Table(const char* key) const {
    std::optional<LuaTable> t = table_.GetTable(Value(key));
    if (!t) Fail(key, "a table");
    return EntryReader(std::move(*t), where_ + "." + key);
  }
  EntryReader Step(int index) const {
    std::optional<LuaTable> t = table_.GetTable(Value(index));
    if (!t) Fail(std::to_string(index).c_str(), "a step table");
    return EntryReader(std::move(*t), fmt::format("{}[{}]", where_, index));
  }
  bool Has(const char* key) const { return !table_.Get(Value(key)).IsNil(); }
  const LuaTable& table() const { return table_; }

 private:
  [[noreturn]] void Fail(const char* key, const char* what) const {
    throw platform::FormatException(fmt::format("CfgTween {}: \"{}\" is not {}", where_, key, what));
  }

  LuaTable table_;
  std::string where_;
};

// Reads only the member that belongs to the kind's class. A kind in none of the three classes gets
// default arguments, and `key` may then be absent.
TweenArguments ReadArguments(const EntryReader& step, const char* key, TweenFunc func) {
  TweenArguments args;
  if (TweenArguments::IsVec3Func(func)) {
    const EntryReader v = step.Table(key);
    args.Vec3 = {static_cast<float>(v.Number("x")), static_cast<float>(v.Number("y")), static_cast<float>(v.Number("z"))};
  } else if (TweenArguments::IsColorFunc(func)) {
    const EntryReader c = step.Table(key);
    args.Color = {static_cast<float>(c.Number("r")), static_cast<float>(c.Number("g")), static_cast<float>(c.Number("b")),
                  static_cast<float>(c.Number("a"))};
  } else if (TweenArguments::IsFvalFunc(func)) {
    args.Fval = static_cast<float>(step.Number(key));
  }
  return args;
}

// The names of the behaviours a step starts; positions 100 and above are not read.
std::vector<std::string> ReadCompletionNames(const EntryReader& step) {
  std::vector<std::string> names;
  if (!step.Has("completeBehaviours")) return names;
  const EntryReader list = step.Table("completeBehaviours");
  for (int i = 1; i < 100; ++i) {
    const Value name = list.table().Get(Value(i));
    // Gaps are skipped, not taken as the end, so the names after a gap move up by one.
    if (!name.IsNil()) names.push_back(list.table().GetText(Value(i)));
  }
  return names;
}

TweenNode ReadStep(const EntryReader& step, std::vector<std::string>& completionNames) {
  TweenNode node;
  node.NodeName = step.OptionalText("nodeName");
  node.Time = static_cast<float>(step.Number("time"));
  node.Delay = static_cast<float>(step.Number("delay"));
  node.LoopTimes = step.Integer("loopTimes");
  node.IsInitArgs = step.Bool("isInitArgs");
  // Must be read before the arguments, as the kind decides which shape "args" and "initArgs" need
  // to have.
  node.TweenFunc = static_cast<TweenFunc>(step.Integer("tweenFunc"));
  node.EaseType = step.Integer("easeType");
  node.LoopType = step.Integer("loopType");
  node.UseCurveEase = step.Bool("useCurveEase");
  if (node.UseCurveEase) {
    // The script builds the curve from the flat number list. Without a curve ease "curveFrames" is
    // not looked at.
    node.EaseCurve = ScriptFunction("TweenUtil.makeAnimationCurve").Invoke<platform::AnimationCurve>(
        step.Table("curveFrames").table());
  }
  node.Args = ReadArguments(step, "args", node.TweenFunc);
  node.InitArgs = ReadArguments(step, "initArgs", node.TweenFunc);
  completionNames = ReadCompletionNames(step);
  return node;
}

// A step whose completion names still wait for their behaviours.
struct PendingChain {
  TweenBehaviour* behaviour;
  // An index, not a pointer: TweenNodes grows while steps are read, and growth may move its
  // elements.
  std::size_t step;
  std::vector<std::string> names;
};

// Each name fills the next free slot with every callable behaviour of that name, in the order
// they were made; matches beyond the slots are dropped, names without one leave empty slots.
void ResolveChains(const std::vector<PendingChain>& chains, const std::vector<TweenBehaviour*>& callable) {
  for (const PendingChain& chain : chains) {
    // There are as many slots as names, however many behaviours match.
    std::vector<platform::Ref<TweenBehaviour>> slots(chain.names.size());
    std::size_t next = 0;
    for (const std::string& name : chain.names) {
      for (TweenBehaviour* behaviour : callable) {
        // With names {a, b} and two callable behaviours on objects named a, both slots go to a and
        // b is dropped. With {x, b}, no x and one b, b takes the first slot and the second stays
        // empty.
        if (next < slots.size() && behaviour->gameObject()->name() == name) slots[next++] = behaviour;
      }
    }
    chain.behaviour->TweenNodes[chain.step].CompleteBehaviours = std::move(slots);
  }
}

}  // namespace

void Import(TweenGenerate& generator) {
  generator.timeScale = 1;  // the stored times carry the exporting generator's scale
  const LuaTable config = Configuration();
  std::optional<LuaTable> sets = TableIn(config, generator.ConfigName(), false);
  std::optional<LuaTable> entries = sets ? TableIn(*sets, generator.TypeKey(), false) : std::nullopt;
  if (!entries) return;
  const std::string rootName = generator.gameObject()->name();
  // Looked up before the walk, so a missing script function stops the import before a behaviour is
  // replaced.
  const platform::LuaFunction length = ScriptFunction("table.getn");
  std::vector<TweenBehaviour*> callable;
  std::vector<PendingChain> chains;
  // Walks transforms rather than behaviours, so an object that has an entry but no behaviour yet
  // gets one.
  for (platform::Transform* t : generator.gameObject()->GetComponentsInChildren<platform::Transform>(true)) {
    platform::GameObject& object = *t->gameObject();
    const std::string key = ObjectKey(object, rootName);
    std::optional<LuaTable> table = entries->GetTable(Value(key));
    // An object without an entry keeps the behaviour it has.
    if (!table) continue;
    const EntryReader entry(*table, fmt::format("{}.{}.{}", generator.ConfigName(), generator.TypeKey(), key));
    // The old behaviour goes at the end of the frame; the new one is found by reference.
    if (auto* old = object.GetComponent<TweenBehaviour>()) platform::Object::Destroy(old);
    auto* behaviour = object.AddComponent<TweenBehaviour>();
    behaviour->IsCallPlay = entry.Bool("isCallPlay");
    // Only behaviours that wait to be called can become completion targets; the list keeps tree
    // order, which ResolveChains relies on.
    if (behaviour->IsCallPlay) callable.push_back(behaviour);
    const int count = length.Invoke<int>(*table);
    for (int i = 1; i <= count; ++i) {
      std::vector<std::string> names;
      behaviour->TweenNodes.push_back(ReadStep(entry.Step(i), names));
      // The step was just pushed, so its index is the size less one.
      if (!names.empty()) chains.push_back({behaviour, behaviour->TweenNodes.size() - 1, std::move(names)});
    }
  }
  ResolveChains(chains, callable);
}

}  // namespace kova::tween_config
