/*
 * Saves a live object tree in two passes. Collect records the path of each object and component,
 * then Write walks the tree again and produces the JSON. Collect must finish first, because a
 * field may refer to an object that comes later in the tree. ValueJson converts field values and
 * calls itself through records and lists; an empty result means the value has no written form, and
 * the field is then left out.
 */
#include "platform/engine/template_writer.h"

#include <fmt/format.h>

#include <map>
#include <optional>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/reflection.h"
#include "platform/render/material.h"
#include "platform/render/sprite.h"
#include "platform/render/texture.h"
#include "platform/ui/graphics/font.h"

namespace kova::platform {
namespace {

Json Numbers(std::initializer_list<float> values) { return Json(std::vector<float>(values)); }

// Serves one SaveTemplate call. The paths are keyed by address, so the tree must not change
// between Collect and Write.
struct Writer {
  std::map<const Object*, std::string> paths;  // objects and components of the tree

  void Collect(const GameObject& object, const std::string& parentPath) {
    const std::string path = parentPath.empty() ? object.name() : parentPath + "/" + object.name();
    paths.emplace(&object, path);
    for (const Component* component : object.components()) {
      // A component goes under its object's path. On reading, ReferenceValue picks the component
      // by the field's declared class, so the path alone is written.
      if (component != nullptr) paths.emplace(component, path);
    }
    const Transform* t = object.transform();
    for (int i = 0; i < t->childCount(); ++i) Collect(*t->GetChild(i)->gameObject(), path);
  }

  // How an object value is named in a template; none when it cannot be.
  std::optional<Json> ObjectJson(const Object& object) const {
    // This lookup comes before the type tests: a GameObject or Component that gets past it lies
    // outside the tree and has no path to be named by.
    if (auto it = paths.find(&object); it != paths.end()) return Json{{"$ref", it->second}};
    if (dynamic_cast<const GameObject*>(&object) != nullptr || dynamic_cast<const Component*>(&object) != nullptr) {
      return std::nullopt;
    }
    if (const auto* sprite = dynamic_cast<const Sprite*>(&object)) {
      // A sprite is named through its texture, so one without a texture has no asset name to
      // write.
      if (sprite->texture() == nullptr) return std::nullopt;
      return Json{{"$asset", sprite->texture()->name()}, {"sprite", sprite->name()}};
    }
    if (const auto* material = dynamic_cast<const Material*>(&object)) {
      if ((material->hideFlags() & HideFlags::DontSaveInBuild) != 0) return std::nullopt;
    }
    if (&object == Font::builtin()) return std::nullopt;
    return Json{{"$asset", object.name()}};
  }

  // A record (records.h) as the object of its settable fields; other plain objects are left out.
  std::optional<Json> RecordJson(const Value& value) const {
    const ObjectBox* box = value.AsObjectBox().get();
    if (box == nullptr || box->Get() == nullptr) return std::nullopt;
    const TypeInfo* record = Types::Of(box->Class());
    // Reading a record back starts with Create, so a type that cannot be created is not written.
    if (record == nullptr || !record->CanCreate()) return std::nullopt;
    Json fields = Json::object();
    for (const FieldInfo* field : record->Fields()) {
      if (field->IsStatic() || field->IsReadOnly()) continue;
      // A field with no written form is skipped, and reading the record back leaves it as Create
      // made it.
      if (auto item = ValueJson(field->Get(Target(*box)))) fields[field->Name()] = *item;
    }
    return fields;
  }

  std::optional<Json> ValueJson(const Value& value) const {
    switch (value.Kind()) {
      case ValueKind::Nil:
        return std::nullopt;
      case ValueKind::Object: {
        // The Object kind covers both engine objects and plain records. Engine objects are tried
        // first, so they are written as names and not field by field.
        if (const Object* object = value.AsObject<Object>()) return ObjectJson(*object);
        return RecordJson(value);
      }
      case ValueKind::Vector2: {
        const auto& v = value.Get<Vector2>();
        return Numbers({v.x, v.y});
      }
      case ValueKind::Vector3: {
        const auto& v = value.Get<Vector3>();
        return Numbers({v.x, v.y, v.z});
      }
      case ValueKind::Vector4: {
        const auto& v = value.Get<Vector4>();
        return Numbers({v.x, v.y, v.z, v.w});
      }
      case ValueKind::Quaternion: {
        const auto& v = value.Get<Quaternion>();
        return Numbers({v.x, v.y, v.z, v.w});
      }
      case ValueKind::Color: {
        const auto& v = value.Get<Color>();
        return Numbers({v.r, v.g, v.b, v.a});
      }
      case ValueKind::Rect: {
        const auto& v = value.Get<Rect>();
        return Numbers({v.x, v.y, v.width, v.height});
      }
      case ValueKind::List: {
        Json items = Json::array();
        // An item with no written form becomes null instead of being dropped, which keeps the
        // positions: a list of three whose second item is nil is written with null in the middle.
        for (const Value& item : value.AsList()) items.push_back(ValueJson(item).value_or(Json()));
        return items;
      }
      default:
        return ValueToJson(value);
    }
  }

  Json Fields(const Component& component, const TypeInfo& type) const {
    Json fields = Json::object();
    for (const FieldInfo* field : type.Fields()) {
      // Reading back sets each field on an instance, so static and read-only ones are passed over.
      if (field->IsStatic() || field->IsReadOnly()) continue;
      // The cast is there because Target is built from a non-const pointer; the component is only
      // read here.
      if (auto value = ValueJson(field->Get(Target(const_cast<Component*>(&component))))) fields[field->Name()] = *value;
    }
    return fields;
  }

  // Throws for an unregistered component, which ends the whole save instead of leaving the
  // component out.
  static const TypeInfo& TypeOf(const Component& component, const GameObject& object) {
    const TypeInfo* type = Types::Of(*Classify(&component).cls);
    if (type == nullptr || !type->IsComponent()) {
      throw NotSupportedException(fmt::format("{} on '{}' is not a registered type and cannot be saved",
                                              Classify(&component).cls->name, object.name()));
    }
    return *type;
  }

  Json Write(const GameObject& object) const {
    Json node = {{"name", object.name()}, {"active", object.activeSelf()}, {"layer", object.layer()}, {"tag", object.tag()}};
    const Transform& t = *object.transform();
    // The transform must be of a registered type as well, even when it is the plain one.
    const TypeInfo& transformType = TypeOf(t, object);
    const Vector3 p = t.localPosition(), e = t.localEulerAngles(), s = t.localScale();
    Json transform = {{"localPosition", Numbers({p.x, p.y, p.z})},
                      {"localEulerAngles", Numbers({e.x, e.y, e.z})},
                      {"localScale", Numbers({s.x, s.y, s.z})}};
    // The type is written only for a class derived from Transform; PlanObject reads a missing
    // "type" as the plain transform.
    if (typeid(t) != typeid(Transform)) transform["type"] = transformType.FullName();
    if (Json fields = Fields(t, transformType); !fields.empty()) transform["fields"] = std::move(fields);
    node["transform"] = std::move(transform);
    Json components = Json::array();
    for (const Component* component : object.components()) {
      // The transform is among the object's components but has its own "transform" entry, so it is
      // skipped here, along with empty slots and destroyed components.
      if (component == nullptr || component == &t || !component->IsAlive()) continue;
      const TypeInfo& type = TypeOf(*component, object);
      Json entry = {{"type", type.FullName()}};
      // Only a Behaviour has an enabled state; for other components the key is absent and
      // PlanObject takes it as true.
      if (const auto* behaviour = dynamic_cast<const Behaviour*>(component)) entry["enabled"] = behaviour->enabled();
      if (Json fields = Fields(*component, type); !fields.empty()) entry["fields"] = std::move(fields);
      components.push_back(std::move(entry));
    }
    if (!components.empty()) node["components"] = std::move(components);
    Json children = Json::array();
    for (int i = 0; i < t.childCount(); ++i) children.push_back(Write(*t.GetChild(i)->gameObject()));
    if (!children.empty()) node["children"] = std::move(children);
    return node;
  }
};

}  // namespace

// Paths start at the given root even when it has a parent: saving "Icon" from under "Panel" gives
// references that begin with "Icon", not "Panel/Icon".
Json SaveTemplate(const GameObject& root) {
  Writer writer;
  writer.Collect(root, "");
  return writer.Write(root);
}

}  // namespace kova::platform
