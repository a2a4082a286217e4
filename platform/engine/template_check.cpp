/*
 * Checks a template document against the registered types before anything is built from it.
 * CheckObject walks the tree, and CheckFields passes each known, settable field's value to
 * CheckValue, which recurses through lists and, by way of CheckObjectValue, records. On the way
 * one Checker gathers object paths, references, named assets and unknown fields. References are
 * compared with the paths after the walk. A fault throws a FormatException, while a field unknown
 * to a component's type is just listed, and CheckTemplate erases it from the caller's document at
 * the end.
 */
#include "platform/engine/template_check.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/exception.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/reflection.h"
#include "platform/render/sprite.h"

namespace kova::platform {
namespace {

bool IsInteger(ValueKind kind) {
  switch (kind) {
    case ValueKind::Int8: case ValueKind::UInt8: case ValueKind::Int16: case ValueKind::UInt16:
    case ValueKind::Int32: case ValueKind::UInt32: case ValueKind::Int64: case ValueKind::UInt64:
      return true;
    default:
      return false;
  }
}

// The length of the JSON array for a math kind; 0 means the kind is not one, and CheckValue then
// tries its other cases.
int MathComponents(ValueKind kind) {
  switch (kind) {
    case ValueKind::Vector2: return 2;
    case ValueKind::Vector3: return 3;
    case ValueKind::Vector4: case ValueKind::Quaternion: case ValueKind::Color: case ValueKind::Rect: return 4;
    default: return 0;
  }
}

// A key as one token of a JSON pointer: "~" and "/" escaped.
std::string PointerToken(const std::string& key) {
  // Going character by character keeps an inserted "~" from being escaped again: "a/b~c" becomes
  // "a~1b~0c".
  std::string token;
  for (char c : key) {
    if (c == '~') token += "~0";
    else if (c == '/') token += "~1";
    else token += c;
  }
  return token;
}

struct Checker {
  const std::string& source;
  TemplateCheckResult result;
  std::vector<std::string> paths;  // every object path, for reference checks
  std::vector<std::pair<std::string, std::string>> references;  // (path, where)
  // The pointers lead into the document being checked, so its "fields" objects must stay in place
  // until CheckTemplate has used them.
  std::vector<std::pair<Json*, std::string>> dropped;           // (fields, name)

  [[noreturn]] void Fail(const std::string& where, const std::string& what) const {
    throw FormatException(fmt::format("{}: {}: {}", source, where, what));
  }

  // `value` at `pointer` must suit `type`: numbers for numbers (whole ones for integers), arrays
  // of numbers for math values, a reference or an asset for objects, null for any object.
  void CheckValue(const Json& value, const TypeDesc& type, const std::string& where, const std::string& pointer) {
    const bool isObjectValue = value.is_object() && (value.contains("$ref") || value.contains("$asset"));
    if (type.any) {
      if (isObjectValue) Fail(where, "a reference or an asset in a field of no object type");
      return;
    }
    if (type.kind == ValueKind::Object) return CheckObjectValue(value, type, where, pointer);
    if (isObjectValue) Fail(where, fmt::format("a reference or an asset where a {} belongs", type.Name()));
    const int n = MathComponents(type.kind);
    bool fits = true;
    if (n > 0) {
      fits = value.is_array() && value.size() == static_cast<std::size_t>(n) &&
             std::all_of(value.begin(), value.end(), [](const Json& item) { return item.is_number(); });
    } else if (type.kind == ValueKind::Bool) {
      fits = value.is_boolean();
    } else if (IsInteger(type.kind)) {
      // A float with no fraction counts as an integer: 5.0 passes, since trunc gives 5.0 again,
      // and 5.5 fails against 5.0.
      fits = value.is_number_integer() || (value.is_number_float() && std::trunc(value.get<double>()) == value.get<double>());
    } else if (type.kind == ValueKind::Float || type.kind == ValueKind::Double) {
      fits = value.is_number();
    } else if (type.kind == ValueKind::String) {
      fits = value.is_string();
    } else if (type.kind == ValueKind::List) {
      fits = value.is_array();
      if (fits) {
        for (std::size_t i = 0; i < value.size(); ++i) {
          // An element that does not fit throws with its own index, so `fits` speaks only for the
          // list itself.
          CheckValue(value[i], type.Element(), fmt::format("{}[{}]", where, i), fmt::format("{}/{}", pointer, i));
        }
      }
    } else if (type.kind == ValueKind::Map) {
      fits = value.is_object();
    }
    if (!fits) Fail(where, fmt::format("{} is no {}", value.dump(), type.Name()));
  }

  void CheckObjectValue(const Json& value, const TypeDesc& type, const std::string& where, const std::string& pointer) {
    // Null is accepted for a record, a scene object and an asset alike, so it is tested before
    // they are told apart.
    if (value.is_null()) return;
    if (!value.is_object()) Fail(where, fmt::format("{} is no reference or asset", value.dump()));
    // A record is written as its fields by name, so an object with neither marker goes to
    // CheckRecord, which may lead to further records inside it.
    if (const TypeInfo* record = RecordType(type); record != nullptr && !value.contains("$ref") && !value.contains("$asset")) {
      return CheckRecord(value, *record, where, pointer);
    }
    // A type without a class counts as a scene object. Once assets for scene objects are refused
    // below, `type.cls` is therefore not null, and the sprite test relies on that.
    const bool sceneObject = type.cls == nullptr || type.cls->IsA(ClassOf<GameObject>()) || type.cls->IsA(ClassOf<Component>());
    if (value.contains("$ref")) {
      if (!value["$ref"].is_string()) Fail(where, "\"$ref\" is not a text");
      if (!sceneObject) Fail(where, fmt::format("a reference to an object where a {} asset belongs", type.Name()));
      references.emplace_back(value["$ref"].get<std::string>(), where);
      return;
    }
    if (!value.contains("$asset")) Fail(where, "an object value is {\"$ref\": path} or {\"$asset\": name}");
    if (!value["$asset"].is_string()) Fail(where, "\"$asset\" is not a text");
    if (sceneObject) Fail(where, fmt::format("an asset where a {} of the scene belongs", type.Name()));
    // `pointer` locates this value in the document and `type.cls` is the class the field expects.
    // The sprite name stays empty unless that class is Sprite or derives from it.
    TemplateAssetReference asset{where, pointer, value["$asset"].get<std::string>(), "", type.cls};
    if (type.cls->IsA(ClassOf<Sprite>())) {
      if (!value.contains("sprite") || !value["sprite"].is_string()) Fail(where, "a sprite names its atlas and its \"sprite\"");
      asset.sprite = value["sprite"].get<std::string>();
    }
    result.assets.push_back(std::move(asset));
  }

  // A record (a plain registered type, such as a tween step) is an object of its fields by name;
  // every field must be one the type has, since a record has no older form to stay loadable.
  void CheckRecord(const Json& value, const TypeInfo& record, const std::string& where, const std::string& pointer) {
    for (const auto& [name, item] : value.items()) {
      const FieldInfo* field = record.FindField(name);
      if (field == nullptr) Fail(where, fmt::format("{} has no field '{}'", record.FullName(), name));
      if (field->IsStatic() || field->IsReadOnly()) Fail(where, fmt::format("field '{}' cannot be set", name));
      // `where` grows for messages and `pointer` for lookup, so only the latter has its key
      // escaped.
      CheckValue(item, field->Type(), where + "." + name, pointer + "/" + PointerToken(name));
    }
  }

  // An unknown name is noted and its value skipped, so references and assets inside it are not
  // collected. A known field that is static or read-only still throws.
  void CheckFields(Json& fields, const TypeInfo& type, const std::string& where, const std::string& pointer) {
    if (!fields.is_object()) Fail(where, "\"fields\" is not an object");
    for (auto& [name, value] : fields.items()) {
      const FieldInfo* field = type.FindField(name);
      if (field == nullptr) {
        result.unknownFields.push_back(fmt::format("{}: {} has no field '{}'", where, type.FullName(), name));
        // Erased later by CheckTemplate, because erasing here would disturb the running iteration.
        dropped.emplace_back(&fields, name);
        continue;
      }
      if (field->IsStatic() || field->IsReadOnly()) Fail(where, fmt::format("field '{}' cannot be set", name));
      CheckValue(value, field->Type(), where + "." + name, pointer + "/" + PointerToken(name));
    }
  }

  // The entry's slot and its type must agree: a type derived from Transform passes with
  // `transform` true and fails with it false, and other component types the reverse.
  const TypeInfo& ComponentType(const Json& entry, const std::string& where, bool transform) {
    if (!entry.contains("type") || !entry["type"].is_string()) Fail(where, "no component \"type\"");
    const std::string name = entry["type"].get<std::string>();
    const TypeInfo* type = Types::Find(name);
    if (type == nullptr || !type->IsComponent()) Fail(where, fmt::format("unknown component type '{}'", name));
    const bool isTransform = type->Class().IsA(ClassOf<Transform>());
    if (transform != isTransform) Fail(where, fmt::format("'{}' {} a transform", name, transform ? "is not" : "is"));
    return *type;
  }

  // A missing key passes, because these members are optional; one that is present needs exactly
  // three numbers, so [0, 0] fails.
  void CheckNumbers(const Json& node, const char* key, const std::string& where) {
    if (!node.contains(key)) return;
    const Json& v = node[key];
    if (!v.is_array() || v.size() != 3 || !std::all_of(v.begin(), v.end(), [](const Json& n) { return n.is_number(); })) {
      Fail(where, fmt::format("\"{}\" is not 3 numbers", key));
    }
  }

  // `path` is made of names and `pointer` of indexes. Two children "Item" of a root "Bar" share
  // the path "Bar/Item" but have the pointers "/children/0" and "/children/1". `where` tells the
  // object's place in its parent until its name is known; after that messages use the quoted path.
  void CheckObject(Json& node, const std::string& parentPath, const std::string& where, const std::string& pointer) {
    if (!node.is_object()) Fail(where, "an object entry is not a JSON object");
    if (!node.contains("name") || !node["name"].is_string()) Fail(where, "an object has no \"name\"");
    const std::string path = (parentPath.empty() ? "" : parentPath + "/") + node["name"].get<std::string>();
    paths.push_back(path);
    const std::string here = "'" + path + "'";
    if (node.contains("active") && !node["active"].is_boolean()) Fail(here, "\"active\" is not true or false");
    if (node.contains("layer") && !node["layer"].is_number_integer()) Fail(here, "\"layer\" is not a whole number");
    if (node.contains("tag") && !node["tag"].is_string()) Fail(here, "\"tag\" is not a text");
    if (node.contains("transform")) {
      Json& t = node["transform"];
      const std::string at = here + " transform";
      if (!t.is_object()) Fail(here, "\"transform\" is not an object");
      const TypeInfo* type = t.contains("type") ? &ComponentType(t, at, true) : Types::Of<Transform>();
      for (const char* key : {"localPosition", "localEulerAngles", "localScale"}) CheckNumbers(t, key, at);
      if (t.contains("fields") && type != nullptr) CheckFields(t["fields"], *type, at, pointer + "/transform/fields");
    }
    if (node.contains("components")) {
      Json& components = node["components"];
      if (!components.is_array()) Fail(here, "\"components\" is not an array");
      for (std::size_t i = 0; i < components.size(); ++i) {
        Json& entry = components[i];
        const std::string at = fmt::format("{} components[{}]", here, i);
        if (!entry.is_object()) Fail(at, "a component entry is not a JSON object");
        const TypeInfo& type = ComponentType(entry, at, false);
        if (entry.contains("enabled") && !entry["enabled"].is_boolean()) Fail(at, "\"enabled\" is not true or false");
        if (entry.contains("fields")) CheckFields(entry["fields"], type, at, fmt::format("{}/components/{}/fields", pointer, i));
      }
    }
    if (node.contains("children")) {
      Json& children = node["children"];
      if (!children.is_array()) Fail(here, "\"children\" is not an array");
      for (std::size_t i = 0; i < children.size(); ++i) {
        // Indexes add up on the way down: the third child of the root's second child gets
        // "/children/1/children/2".
        CheckObject(children[i], path, fmt::format("{} children[{}]", here, i), fmt::format("{}/children/{}", pointer, i));
      }
    }
  }

  // Must follow the full walk, as a reference may name an object that comes later in the document.
  // A path that several objects share passes, since one match is enough.
  void CheckReferences() const {
    for (const auto& [path, where] : references) {
      if (std::find(paths.begin(), paths.end(), path) == paths.end()) {
        Fail(where, fmt::format("reference to '{}', which is no object of this template", path));
      }
    }
  }
};

}  // namespace

// `document` is changed only when the whole check passes: a failed check throws before the first
// erase.
TemplateCheckResult CheckTemplate(Json& document, const std::string& source) {
  Checker checker{source, {}, {}, {}, {}};
  checker.CheckObject(document, "", "root", "");
  checker.CheckReferences();
  // Removing members of a "fields" object shifts no array index, so the pointers collected in
  // `result.assets` still lead to their values.
  for (auto& [fields, name] : checker.dropped) fields->erase(name);
  // A member of a local object is not moved on return by itself, so std::move avoids copying the
  // lists.
  return std::move(checker.result);
}

}  // namespace kova::platform
