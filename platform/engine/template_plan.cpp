/*
 * Walks a template document depth-first and turns each node into a PlannedObject, looking types up
 * in the registry and converting at once the field values that need nothing but their JSON.
 * FieldValue is the one converter: planning calls it with an empty ValueSource for constants, and
 * values that name an object or asset need a call with a filled one. The planned fields keep
 * pointers to nodes inside the document, so it must be neither moved nor edited while the plan is
 * in use.
 */
#include "platform/engine/template_plan.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/reflection.h"

namespace kova::platform::detail {
namespace {

// Strict about the kind: "1" in quotes throws, with the offending JSON in the message.
float Number(const Json& j) {
  if (!j.is_number()) throw InvalidCastException("expected a number, found " + j.dump());
  return j.get<float>();
}

// The count must match exactly, so a color written with three numbers throws and gets no default
// alpha.
template <std::size_t N>
std::array<float, N> Numbers(const Json& j) {
  if (!j.is_array() || j.size() != N) throw InvalidCastException(fmt::format("expected {} numbers, found {}", N, j.dump()));
  std::array<float, N> out{};
  for (std::size_t i = 0; i < N; ++i) out[i] = Number(j[i]);
  return out;
}

std::optional<Vector3> Vector(const Json& node, const char* key) {
  if (!node.contains(key)) return std::nullopt;
  const auto n = Numbers<3>(node[key]);
  return Vector3{n[0], n[1], n[2]};
}

// The field's declared class decides what a path stands for: the object itself for GameObject or a
// type without a class, otherwise the first component whose class is that class or derives from
// it. When two components match, the earlier one wins.
Value ReferenceValue(GameObject* object, const TypeDesc& type) {
  if (type.cls == nullptr || type.cls->IsA(ClassOf<GameObject>())) return Value(BoxObject(object));
  for (Component* component : object->components()) {
    if (component != nullptr && Classify(component).cls->IsA(*type.cls)) return Value(BoxObject(component));
  }
  throw InvalidCastException(fmt::format("'{}' has no {}", object->name(), type.cls->name));
}

// Looks through records and arrays to any depth, so a list with a single asset among its items
// counts as naming something.
bool NamesSomething(const Json& j) {
  if (j.is_object()) {
    if (j.contains("$ref") || j.contains("$asset")) return true;
    return std::any_of(j.begin(), j.end(), [](const Json& item) { return NamesSomething(item); });  // a record
  }
  if (j.is_array()) return std::any_of(j.begin(), j.end(), [](const Json& item) { return NamesSomething(item); });
  return false;
}

// In the order the type registers its fields, so dependent values come after what they need.
std::vector<PlannedField> PlanFields(const Json& node, const TypeInfo& type) {
  std::vector<PlannedField> planned;
  if (!node.contains("fields")) return planned;
  const Json& fields = node["fields"];
  for (const FieldInfo* field : type.Fields()) {
    const auto it = fields.find(field->Name());
    if (it == fields.end()) continue;
    PlannedField p{field, &*it, std::nullopt};
    // Lists, maps and records are shared by the Values that copy them: each instance converts its own.
    const ValueKind kind = field->Type().kind;
    // The empty ValueSource below is usable only because NamesSomething has ruled out "$ref" and
    // "$asset" at every depth: calling one of its empty functions would throw.
    if (!NamesSomething(*it) && kind != ValueKind::List && kind != ValueKind::Map && !field->Type().any &&
        RecordType(field->Type()) == nullptr) {
      p.constant = FieldValue(*it, field->Type(), ValueSource{});
    }
    planned.push_back(std::move(p));
  }
  return planned;
}

void PlanObject(const Json& node, const std::string& parentPath, PlannedObject& out, TemplatePlan& plan) {
  out.name = node["name"].get<std::string>();
  out.path = (parentPath.empty() ? "" : parentPath + "/") + out.name;
  // The size is read before the insertion, so the root gets 0, its first child 1 and that child's
  // own first child 2. This has to run before the children are planned.
  plan.indexOfPath.emplace(out.path, static_cast<int>(plan.indexOfPath.size()));
  out.active = node.value("active", true);
  if (node.contains("layer")) out.layer = node["layer"].get<int>();
  if (node.contains("tag")) out.tag = node["tag"].get<std::string>();
  if (node.contains("transform")) {
    const Json& t = node["transform"];
    if (t.contains("type")) out.transformType = Types::Find(t["type"].get<std::string>());
    out.localPosition = Vector(t, "localPosition");
    out.localEulerAngles = Vector(t, "localEulerAngles");
    out.localScale = Vector(t, "localScale");
    // Without a "type" the fields are matched against the registered plain Transform.
    const TypeInfo* type = out.transformType != nullptr ? out.transformType : Types::Of<Transform>();
    if (type != nullptr) out.transformFields = PlanFields(t, *type);
  }
  if (node.contains("components")) {
    for (const Json& entry : node["components"]) {
      PlannedComponent component;
      // Used without a null test below: CheckTemplate has already refused unknown component types.
      component.type = Types::Find(entry["type"].get<std::string>());
      component.enabled = entry.value("enabled", true);
      component.fields = PlanFields(entry, *component.type);
      out.components.push_back(std::move(component));
    }
  }
  if (node.contains("children")) {
    // Sized up front, so each recursive call can fill its element in place while the vector stays
    // put.
    out.children.resize(node["children"].size());
    for (std::size_t i = 0; i < out.children.size(); ++i) PlanObject(node["children"][i], out.path, out.children[i], plan);
  }
}

}  // namespace

// The empty parent path makes the root's path its bare name: root "Panel" with child "Icon" gives
// "Panel" and "Panel/Icon".
TemplatePlan PlanTemplate(const Json& document) {
  TemplatePlan plan;
  PlanObject(document, "", plan.root, plan);
  return plan;
}

// "$ref" and "$asset" are tested first because they are JSON objects too, and a record field would
// otherwise read them as a record.
std::optional<Value> FieldValue(const Json& j, const TypeDesc& type, const ValueSource& from) {
  if (j.is_object() && j.contains("$ref")) return ReferenceValue(from.object(j["$ref"].get<std::string>()), type);
  if (j.is_object() && j.contains("$asset")) {
    Object* asset = from.asset(j);
    if (asset == nullptr) return std::nullopt;
    return Value(BoxObject(asset));
  }
  if (const TypeInfo* record = RecordType(type); record != nullptr && j.is_object()) {
    // A new record, its fields set in the order the type registers them.
    Value made = record->Create();
    const Target target(made);
    for (const FieldInfo* field : record->Fields()) {
      const auto it = j.find(field->Name());
      if (it == j.end()) continue;
      // A field that is absent, or whose asset is gone, keeps the value Create gave it.
      if (auto value = FieldValue(*it, field->Type(), from)) field->Set(target, *value);
    }
    return made;
  }
  switch (type.kind) {
    case ValueKind::Vector2: {
      auto n = Numbers<2>(j);
      return Value(Vector2{n[0], n[1]});
    }
    case ValueKind::Vector3: {
      auto n = Numbers<3>(j);
      return Value(Vector3{n[0], n[1], n[2]});
    }
    case ValueKind::Vector4: {
      auto n = Numbers<4>(j);
      return Value(Vector4{n[0], n[1], n[2], n[3]});
    }
    case ValueKind::Quaternion: {
      auto n = Numbers<4>(j);
      return Value(Quaternion{n[0], n[1], n[2], n[3]});
    }
    case ValueKind::Color: {
      auto n = Numbers<4>(j);
      return Value(Color{n[0], n[1], n[2], n[3]});
    }
    case ValueKind::Rect: {
      auto n = Numbers<4>(j);
      return Value(Rect{n[0], n[1], n[2], n[3]});
    }
    case ValueKind::List: {
      if (!j.is_array()) break;
      Value::List items;
      // An item whose asset is gone becomes an empty Value, so the items after it keep their
      // indexes: three written items always give three.
      for (const Json& item : j) items.push_back(FieldValue(item, type.Element(), from).value_or(Value()));
      return Value(std::move(items));
    }
    default:
      break;
  }
  return JsonToValue(j);
}

}  // namespace kova::platform::detail
