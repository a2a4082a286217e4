/*
 * Answers questions about a model by walking a JSON tree that the constructor parses once. Two
 * kinds of lookup carry the getters: Has and CountOf tolerate absent data, while Member and
 * Element throw, so a caller bounds its index by the matching count. Number and JsonText then
 * convert the value that was found. A separate path copies the tree recursively into script
 * tables, and the trigger lookups lead from a hit area's name to its id and on to an action.
 */
#include "modules/model2d/model_setting_json.h"

#include "platform/console.h"
#include "platform/core/exception.h"

namespace kova {

namespace {

using platform::Json;
using platform::LuaTable;
using platform::Value;

// One null with static lifetime, because Member returns a reference and a local value would be
// gone by the time the caller used it.
const Json& NullJson() {
  static const Json null;
  return null;
}

// The settings tree's lookups: a member of a value that is no object is null, a missing member
// of an object fails; an element past the array (or of a value that is no array) fails.
const Json& Member(const Json& value, const std::string& key) {
  // Returning null instead of throwing lets a chain of lookups go on: if "motions" is a number,
  // the group lookup gives null and the Element call after it raises IndexOutOfRangeException.
  if (!value.is_object()) return NullJson();
  auto it = value.find(key);
  if (it == value.end()) throw platform::KeyNotFoundException("The settings have no member '" + key + "'");
  return *it;
}

const Json& Element(const Json& value, std::int32_t n) {
  // With three elements, 2 passes while 3 and -1 throw. The test must come before the subscript,
  // which does no range check of its own on a constant array.
  if (!value.is_array() || n < 0 || static_cast<std::size_t>(n) >= value.size()) {
    throw platform::IndexOutOfRangeException("Index was outside the bounds of the array.");
  }
  return value[static_cast<std::size_t>(n)];
}

// Accepts integers and fractions alike, but does not parse text: the string "1.5" raises
// InvalidCastException.
double Number(const Json& value) {
  if (!value.is_number()) throw platform::InvalidCastException("The settings value " + platform::DumpJson(value) + " is no number");
  return value.get<double>();
}

// Tests presence alone: a member whose value is null counts as there, so callers that treat null
// as absent check for it themselves.
bool Has(const Json& value, const char* key) { return value.is_object() && value.contains(key); }

std::optional<std::string> OptionalText(const Json& root, const char* key) {
  // Has must run first, because subscripting a constant object requires the key to exist.
  if (!Has(root, key) || root[key].is_null()) return std::nullopt;
  return platform::JsonText(root[key]);
}

// A member that is present but no array also counts as 0, so loops bounded by this count never
// reach Element, which would throw.
std::int32_t CountOf(const Json& root, const char* key) {
  return Has(root, key) && root[key].is_array() ? static_cast<std::int32_t>(root[key].size()) : 0;
}

// Resolves from the outside in: for "expressions", n = 1 and "file" it reads the "file" of the
// second expression. A missing array or key throws KeyNotFoundException, a bad index
// IndexOutOfRangeException.
std::string ElementText(const Json& root, const char* array, std::int32_t n, const char* key) {
  return platform::JsonText(Member(Element(Member(root, array), n), key));
}

std::int32_t Fade(const Json& motion, const char* key) {
  // The cast drops the fraction, so 250.9 gives 250. The default covers absence alone: a fade that
  // is present but null reaches Number and throws.
  return Has(motion, key) ? static_cast<std::int32_t>(Number(motion[key])) : 1000;
}

// Declared ahead because it and FillSubTable call each other, one level of nesting at a time.
void FillElements(const LuaTable& table, const Json& array);

// An object or array value as a new sub-table under `key`.
void FillSubTable(const LuaTable& table, const Value& key, const Json& value) {
  // The empty table is stored first and then read back, so that the recursion below fills the
  // nested table and not a detached one.
  table.Set(key, Value(Value::Map{}));
  const LuaTable sub = *table.GetTable(key);
  if (value.is_object()) {
    for (const auto& [member, item] : value.items()) {
      const Value memberKey(member);
      switch (item.type()) {
        case Json::value_t::object:
        case Json::value_t::array: FillSubTable(sub, memberKey, item); break;
        case Json::value_t::boolean: sub.Set(memberKey, item.get<bool>()); break;
        case Json::value_t::string: sub.Set(memberKey, item.get<std::string>()); break;
        case Json::value_t::null: break;
        // In a tree parsed from text just the number kinds are left here; integers are stored as
        // doubles too.
        default: sub.Set(memberKey, item.get<double>()); break;
      }
    }
  } else {
    FillElements(sub, value);
  }
}

void FillElements(const LuaTable& table, const Json& array) {
  std::int64_t i = 0;
  for (const Json& item : array) {
    // The index advances before the value is looked at, so a null leaves a gap instead of shifting
    // its successors: [5, null, 7] puts 5 under 1 and 7 under 3.
    const Value key(++i);
    switch (item.type()) {
      case Json::value_t::object:
      case Json::value_t::array: FillSubTable(table, key, item); break;
      case Json::value_t::boolean: table.Set(key, platform::JsonText(item)); break;
      case Json::value_t::string: table.Set(key, item.get<std::string>()); break;
      case Json::value_t::null: break;
      default: table.Set(key, item.get<double>()); break;
    }
  }
}

// Shared by both GetLayout overloads, so a duplicate raises the same exception whether the target
// is a map or a script table.
[[noreturn]] void DuplicateLayoutKey(const std::string& key) {
  throw platform::ArgumentException("An item with the same key has already been added. Key: " + key, "layout");
}

}  // namespace

ModelSettingJson::ModelSettingJson(const std::string& text) : json(platform::ParseJson(text, "model settings")) {}

std::optional<std::string> ModelSettingJson::GetModelName() const { return OptionalText(json, NAME); }
std::optional<std::string> ModelSettingJson::GetModelFile() const { return OptionalText(json, MODEL); }
std::optional<std::string> ModelSettingJson::GetPhysicsFile() const { return OptionalText(json, PHYSICS); }
std::optional<std::string> ModelSettingJson::GetPoseFile() const { return OptionalText(json, POSE); }

std::int32_t ModelSettingJson::GetTextureNum() const { return CountOf(json, TEXTURES); }
std::string ModelSettingJson::GetTextureFile(std::int32_t n) const {
  return platform::JsonText(Element(Member(json, TEXTURES), n));
}
std::vector<std::string> ModelSettingJson::GetTextureFiles() const {
  std::vector<std::string> files;
  for (std::int32_t n = 0; n < GetTextureNum(); ++n) files.push_back(GetTextureFile(n));
  return files;
}

std::int32_t ModelSettingJson::GetHitAreasNum() const { return CountOf(json, HIT_AREAS); }
std::string ModelSettingJson::GetHitAreaID(std::int32_t n) const { return ElementText(json, HIT_AREAS, n, ID); }
std::string ModelSettingJson::GetHitAreaName(std::int32_t n) const { return ElementText(json, HIT_AREAS, n, NAME); }

std::int32_t ModelSettingJson::GetExpressionNum() const { return CountOf(json, EXPRESSIONS); }
std::string ModelSettingJson::GetExpressionFile(std::int32_t n) const { return ElementText(json, EXPRESSIONS, n, FILE); }
std::string ModelSettingJson::GetExpressionName(std::int32_t n) const { return ElementText(json, EXPRESSIONS, n, NAME); }
std::vector<std::string> ModelSettingJson::GetExpressionFiles() const {
  std::vector<std::string> files;
  for (std::int32_t n = 0; n < GetExpressionNum(); ++n) files.push_back(GetExpressionFile(n));
  return files;
}
std::vector<std::string> ModelSettingJson::GetExpressionNames() const {
  std::vector<std::string> names;
  for (std::int32_t n = 0; n < GetExpressionNum(); ++n) names.push_back(GetExpressionName(n));
  return names;
}

std::optional<std::vector<std::string>> ModelSettingJson::GetMotionGroupNames() const {
  // The order matters, as each test relies on the one before it. An empty object gives no value,
  // so a returned list holds at least one name.
  if (!Has(json, MOTION_GROUPS) || !json[MOTION_GROUPS].is_object() || json[MOTION_GROUPS].empty()) return std::nullopt;
  std::vector<std::string> names;
  for (const auto& [name, group] : json[MOTION_GROUPS].items()) names.push_back(name);
  return names;
}

bool ModelSettingJson::ExistMotion(const std::string& name) const {
  // Looks at the group's presence and not its content: a group that is null or no array still
  // exists, and GetMotionNum then gives 0 for it.
  return Has(json, MOTION_GROUPS) && Has(json[MOTION_GROUPS], name.c_str());
}

std::int32_t ModelSettingJson::GetMotionNum(const std::string& name) const {
  if (!ExistMotion(name)) return 0;
  const Json& group = json[MOTION_GROUPS][name];
  return group.is_array() ? static_cast<std::int32_t>(group.size()) : 0;
}

std::optional<std::string> ModelSettingJson::GetMotionFile(const std::string& name, std::int32_t n) const {
  // Just the unknown group is forgiven; in a known group an index past its end or a motion without
  // "file" still throws.
  if (!ExistMotion(name)) return std::nullopt;
  return platform::JsonText(Member(Element(json[MOTION_GROUPS][name], n), FILE));
}

std::optional<std::string> ModelSettingJson::GetMotionSound(const std::string& name, std::int32_t n) const {
  // Unlike GetMotionFile, this lookup and those of the fades throw KeyNotFoundException when
  // "motions" or the group is missing.
  const Json& motion = Element(Member(Member(json, MOTION_GROUPS), name), n);
  if (!Has(motion, SOUND) || motion[SOUND].is_null()) return std::nullopt;
  return platform::JsonText(motion[SOUND]);
}

std::int32_t ModelSettingJson::GetMotionFadeIn(const std::string& name, std::int32_t n) const {
  return Fade(Element(Member(Member(json, MOTION_GROUPS), name), n), FADE_IN);
}
std::int32_t ModelSettingJson::GetMotionFadeOut(const std::string& name, std::int32_t n) const {
  return Fade(Element(Member(Member(json, MOTION_GROUPS), name), n), FADE_OUT);
}

bool ModelSettingJson::ExistMotionSound(const std::string& name, std::int32_t n) const {
  // False covers a missing "motions" or a motion without the key; an unknown group or a bad index
  // throws. A "sound" that is null gives true here, though GetMotionSound returns none for it.
  return Has(json, MOTION_GROUPS) && Has(Element(Member(json[MOTION_GROUPS], name), n), SOUND);
}
bool ModelSettingJson::ExistMotionFadeIn(const std::string& name, std::int32_t n) const {
  return Has(json, MOTION_GROUPS) && Has(Element(Member(json[MOTION_GROUPS], name), n), FADE_IN);
}
bool ModelSettingJson::ExistMotionFadeOut(const std::string& name, std::int32_t n) const {
  return Has(json, MOTION_GROUPS) && Has(Element(Member(json[MOTION_GROUPS], name), n), FADE_OUT);
}

bool ModelSettingJson::GetLayout(std::map<std::string, float>& layout) const {
  if (!Has(json, LAYOUT)) return false;
  for (const auto& [key, value] : json[LAYOUT].items()) {
    // try_emplace leaves an existing entry untouched and reports false. Number runs before the key
    // is tried, so a value that is no number throws InvalidCastException even for a duplicate key.
    if (!layout.try_emplace(key, static_cast<float>(Number(value))).second) DuplicateLayoutKey(key);
  }
  return true;
}

bool ModelSettingJson::GetLayout(const LuaTable& layout) const {
  if (!Has(json, LAYOUT)) return false;
  for (const auto& [key, value] : json[LAYOUT].items()) {
    const Value name(key);
    // Here the duplicate test comes before the conversion, so a held key raises ArgumentException
    // whatever its new value is.
    if (!layout.Get(name).IsNil()) DuplicateLayoutKey(key);
    layout.Set(name, static_cast<float>(Number(value)));
  }
  return true;
}

std::int32_t ModelSettingJson::GetInitParamNum() const { return CountOf(json, INIT_PARAM); }
float ModelSettingJson::GetInitParamValue(std::int32_t n) const {
  return static_cast<float>(Number(Member(Element(Member(json, INIT_PARAM), n), VALUE)));
}
std::string ModelSettingJson::GetInitParamID(std::int32_t n) const { return ElementText(json, INIT_PARAM, n, ID); }

std::int32_t ModelSettingJson::GetInitPartsVisibleNum() const { return CountOf(json, INIT_PARTS_VISIBLE); }
float ModelSettingJson::GetInitPartsVisibleValue(std::int32_t n) const {
  return static_cast<float>(Number(Member(Element(Member(json, INIT_PARTS_VISIBLE), n), VALUE)));
}
std::string ModelSettingJson::GetInitPartsVisibleID(std::int32_t n) const {
  return ElementText(json, INIT_PARTS_VISIBLE, n, ID);
}

LuaTable ModelSettingJson::LuaSetJson(const LuaTable& table) const {
  // A root that is an array or a plain value adds nothing. Members of an object root go straight
  // into the caller's table, and a null member leaves what the table held under that key.
  if (!json.is_object()) return table;
  for (const auto& [member, item] : json.items()) {
    const Value key(member);
    switch (item.type()) {
      case Json::value_t::object:
      case Json::value_t::array: FillSubTable(table, key, item); break;
      case Json::value_t::boolean: table.Set(key, item.get<bool>()); break;
      case Json::value_t::string: table.Set(key, item.get<std::string>()); break;
      case Json::value_t::null: break;
      default: table.Set(key, item.get<double>()); break;
    }
  }
  return table;
}

std::string ModelSettingJson::GetHitActionByName(const std::string& name, const std::string& actionType) const {
  try {
    std::string id;
    for (std::int32_t n = 0; n < GetHitAreasNum(); ++n) {
      // The first hit area with the name decides the id, even if a later one shares the name.
      if (GetHitAreaName(n) == name) {
        id = GetHitAreaID(n);
        break;
      }
    }
    const Json& triggers = Member(json, "trigger");
    // Thrown inside the try block, so a "trigger" that is no list ends in the same warning and
    // empty result as a missing one.
    if (!triggers.is_array()) throw platform::KeyNotFoundException("The settings' trigger is no list");
    for (const Json& entry : triggers) {
      // "actionType" is read just for entries whose id matches. With hit area "head" of id "h1"
      // and a trigger of id "h1", type "tap" and action "nod", asking for "head" and "tap" returns
      // "nod".
      if (platform::JsonText(Member(entry, ID)) == id && platform::JsonText(Member(entry, "actionType")) == actionType) {
        return platform::JsonText(Member(entry, "action"));
      }
    }
  } catch (const platform::Exception& e) {
    platform::Console::Warning("GetHitActionByName triger was null:" + e.Message());
  }
  return {};
}

std::string ModelSettingJson::GetTriggerVal(const std::string& id, const std::string& key) const {
  // Takes the trigger's id directly, not a hit area's name, and has no catch: failed lookups reach
  // the caller, where GetHitActionByName would log them.
  const Json& triggers = Member(json, "trigger");
  for (const Json& entry : triggers) {
    if (platform::JsonText(Member(entry, ID)) == id) return platform::JsonText(Member(entry, key));
  }
  return {};
}

}  // namespace kova
