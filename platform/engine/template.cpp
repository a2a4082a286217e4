/*
 * Turns a template document, or a live object, into a new tree of scene objects. Parse runs
 * Checker over the whole document first, and the building code relies on that: it reads names,
 * types and reference paths without testing them again. Both Instantiate overloads go through
 * BuildGuarded, which cleans up after a failure. Builder and Cloner work in two passes, creating
 * objects and components under an inactive root and then setting fields, so a reference may point
 * to something created later. BuildGuarded attaches and activates the finished root last.
 */
#include "platform/engine/template.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/reflection.h"
#include "platform/reflection/components_by_name.h"

namespace kova::platform {
namespace {

// ---- checking a template document ----

struct Checker {
  const std::string& source;
  std::vector<std::string> paths;  // every object path, for reference checks
  std::vector<std::pair<std::string, std::string>> references;  // (path, where)

  [[noreturn]] void Fail(const std::string& where, const std::string& what) const {
    throw FormatException(fmt::format("{}: {}: {}", source, where, what));
  }

  // Tests names and settability only; whether a value converts to the field's type shows at
  // instantiation, in FieldValue. SetFields looks the names up again without a null test, so an
  // unknown name has to be refused here.
  void CheckFields(const Json& fields, const TypeInfo& type, const std::string& where) {
    if (!fields.is_object()) Fail(where, "\"fields\" is not an object");
    for (const auto& [name, value] : fields.items()) {
      const FieldInfo* field = type.FindField(name);
      if (field == nullptr) Fail(where, fmt::format("{} has no field '{}'", type.FullName(), name));
      if (field->IsStatic() || field->IsReadOnly()) Fail(where, fmt::format("field '{}' cannot be set", name));
      CollectReferences(value, where + "." + name);
    }
  }

  // Walks nested arrays and objects, so a reference inside a list is found too. Nested items keep
  // the field's own `where`, so a message names the field and not the element.
  void CollectReferences(const Json& value, const std::string& where) {
    if (value.is_object() && value.contains("$ref")) {
      if (!value["$ref"].is_string()) Fail(where, "\"$ref\" is not a text");
      references.emplace_back(value["$ref"].get<std::string>(), where);
    } else if (value.is_array() || value.is_object()) {
      for (const auto& item : value) CollectReferences(item, where);
    }
  }

  // `transform` tells which slot the entry fills. A type derived from Transform passes only for
  // "transform", another component type only for "components"; the cast in BuildTransform depends
  // on this.
  const TypeInfo& ComponentType(const Json& entry, const std::string& where, bool transform) {
    if (!entry.contains("type") || !entry["type"].is_string()) Fail(where, "no component \"type\"");
    const std::string name = entry["type"].get<std::string>();
    const TypeInfo* type = Types::Find(name);
    if (type == nullptr || !type->IsComponent()) Fail(where, fmt::format("unknown component type '{}'", name));
    const bool isTransform = type->Class().IsA(ClassOf<Transform>());
    if (transform != isTransform) {
      Fail(where, fmt::format("'{}' {} a transform", name, transform ? "is not" : "is"));
    }
    return *type;
  }

  // An empty `parentPath` marks the root. A root "Bar" with a child "Label" gives the paths "Bar"
  // and "Bar/Label". Builder::Build must form paths the same way, because references accepted here
  // are later looked up among its paths.
  void CheckObject(const Json& node, const std::string& parentPath, const std::string& where) {
    if (!node.is_object()) Fail(where, "an object entry is not a JSON object");
    if (!node.contains("name") || !node["name"].is_string()) Fail(where, "an object has no \"name\"");
    const std::string path = (parentPath.empty() ? "" : parentPath + "/") + node["name"].get<std::string>();
    paths.push_back(path);
    const std::string here = "'" + path + "'";
    if (node.contains("transform")) {
      const Json& t = node["transform"];
      if (!t.is_object()) Fail(here, "\"transform\" is not an object");
      const TypeInfo* type = t.contains("type") ? &ComponentType(t, here + " transform", true) : Types::Of<Transform>();
      if (t.contains("fields") && type != nullptr) CheckFields(t["fields"], *type, here + " transform");
    }
    if (node.contains("components")) {
      if (!node["components"].is_array()) Fail(here, "\"components\" is not an array");
      std::size_t index = 0;
      for (const Json& entry : node["components"]) {
        const std::string at = fmt::format("{} components[{}]", here, index++);
        if (!entry.is_object()) Fail(at, "a component entry is not a JSON object");
        const TypeInfo& type = ComponentType(entry, at, false);
        if (entry.contains("fields")) CheckFields(entry["fields"], type, at);
      }
    }
    if (node.contains("children")) {
      if (!node["children"].is_array()) Fail(here, "\"children\" is not an array");
      std::size_t index = 0;
      for (const Json& child : node["children"]) CheckObject(child, path, fmt::format("{} children[{}]", here, index++));
    }
  }

  // Must run after CheckObject has walked the whole tree, or references to later objects would
  // fail. The full path has to match: under a root "Bar", "Bar/Label" can be found but "Label"
  // alone cannot.
  void CheckReferences() const {
    for (const auto& [path, where] : references) {
      if (std::find(paths.begin(), paths.end(), path) == paths.end()) {
        Fail(where, fmt::format("reference to '{}', which is no object of this template", path));
      }
    }
  }
};

// ---- values of fields ----

float Number(const Json& j) {
  if (!j.is_number()) throw InvalidCastException("expected a number, found " + j.dump());
  return j.get<float>();
}

// The length must match exactly: [1, 2] for a Vector3 throws instead of leaving the third
// component at zero.
template <std::size_t N>
std::array<float, N> Numbers(const Json& j) {
  if (!j.is_array() || j.size() != N) throw InvalidCastException(fmt::format("expected {} numbers, found {}", N, j.dump()));
  std::array<float, N> out{};
  for (std::size_t i = 0; i < N; ++i) out[i] = Number(j[i]);
  return out;
}

using Resolver = std::function<GameObject*(const std::string& path)>;

// A field with no class, or of class GameObject, takes the object itself. For another class the
// first entry of components() that is of it or derives from it is taken, and having none is an
// error. `object` must not be null.
Value ReferenceValue(GameObject* object, const TypeDesc& type) {
  if (type.cls == nullptr || type.cls->IsA(ClassOf<GameObject>())) return Value(BoxObject(object));
  for (Component* component : object->components()) {
    if (component != nullptr && Classify(component).cls->IsA(*type.cls)) return Value(BoxObject(component));
  }
  throw InvalidCastException(fmt::format("'{}' has no {}", object->name(), type.cls->name));
}

// The "$ref" test comes before the switch, so a reference is resolved whatever the field's kind,
// and also as a list element, which comes back here by recursion.
Value FieldValue(const Json& j, const TypeDesc& type, const Resolver& resolve) {
  if (j.is_object() && j.contains("$ref")) return ReferenceValue(resolve(j["$ref"].get<std::string>()), type);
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
      // Elements are converted by the element type: [[0, 0], [1, 1]] in a list of Vector2 gives
      // two Vector2 values.
      for (const Json& item : j) items.push_back(FieldValue(item, type.Element(), resolve));
      return Value(std::move(items));
    }
    default:
      break;
  }
  return JsonToValue(j);
}

void SetFields(const Json& fields, const TypeInfo& type, Component& component, const Resolver& resolve) {
  for (const auto& [name, value] : fields.items()) {
    const FieldInfo& field = *type.FindField(name);
    // Conversion and setter errors gain the field, type and object here, and BuildGuarded adds the
    // source. A JSON library exception passes through to BuildGuarded as it is.
    try {
      field.Set(Target(&component), FieldValue(value, field.Type(), resolve));
    } catch (const Exception& e) {
      throw FormatException(fmt::format("field '{}' of {} on '{}': {}", name, type.FullName(), component.name(), e.Message()));
    }
  }
}

// ---- building a tree ----

struct PendingFields {
  Ref<Component> component;
  const TypeInfo* type;
  // Points into the template's document, which must stay alive and unchanged until SetAllFields is
  // done.
  const Json* fields;
};

struct Builder {
  Ref<GameObject>& root;  // set as soon as the root exists, so a failure can destroy it
  // With equal paths the first object built stays, so a reference to "Bar/Item" with two such
  // siblings gets the earlier one.
  std::map<std::string, Ref<GameObject>> byPath;
  std::vector<PendingFields> pending;

  // Goes depth first, parent before child. A null `parent` marks the root, which BuildGuarded
  // attaches at the end; other objects are attached as soon as they exist, so a failure finds them
  // under the root.
  GameObject* Build(const Json& node, Transform* parent, const std::string& parentPath) {
    const std::string name = node["name"].get<std::string>();
    const std::string path = (parentPath.empty() ? "" : parentPath + "/") + name;
    GameObject* object = GameObject::Create(name);
    if (parent == nullptr) {
      root = object;
      object->SetActive(false);  // nothing wakes until every field is set
    }
    if (parent != nullptr) {
      object->transform()->SetParent(parent, false);
      // May be true at once, since the inactive root keeps the subtree asleep. The root's own
      // "active" is applied by BuildGuarded.
      object->SetActive(node.value("active", true));
    }
    byPath.emplace(path, object);
    if (node.contains("layer")) object->SetLayer(node["layer"].get<int>());
    if (node.contains("tag")) object->SetTag(node["tag"].get<std::string>());
    if (node.contains("transform")) BuildTransform(node["transform"], *object);
    if (node.contains("components")) {
      for (const Json& entry : node["components"]) {
        Component* component = AddComponent(*object, entry["type"].get<std::string>());
        if (component == nullptr) throw InvalidOperationException("could not add " + entry["type"].get<std::string>());
        if (entry.contains("enabled")) {
          if (auto* behaviour = dynamic_cast<Behaviour*>(component)) behaviour->SetEnabled(entry["enabled"].get<bool>());
        }
        // Deferred because a "$ref" may name an object or component that is not built yet.
        if (entry.contains("fields")) pending.push_back({component, Types::Find(entry["type"].get<std::string>()), &entry["fields"]});
      }
    }
    if (node.contains("children")) {
      // The transform is read here, after BuildTransform, which may have given the object one of
      // another type.
      for (const Json& child : node["children"]) Build(child, object->transform(), path);
    }
    return object;
  }

  // Members left out keep the values the transform was created with. "fields" are set later, so a
  // field that touches the same property as a member here has the last word.
  void BuildTransform(const Json& t, GameObject& object) {
    Transform* transform = object.transform();
    if (t.contains("type")) transform = static_cast<Transform*>(AddComponent(object, t["type"].get<std::string>()));
    if (t.contains("localPosition")) {
      auto n = Numbers<3>(t["localPosition"]);
      transform->SetLocalPosition({n[0], n[1], n[2]});
    }
    if (t.contains("localEulerAngles")) {
      auto n = Numbers<3>(t["localEulerAngles"]);
      transform->SetLocalEulerAngles({n[0], n[1], n[2]});
    }
    if (t.contains("localScale")) {
      auto n = Numbers<3>(t["localScale"]);
      transform->SetLocalScale({n[0], n[1], n[2]});
    }
    if (t.contains("fields")) {
      const TypeInfo* type = Types::Of(*Classify(transform).cls);
      if (type != nullptr) pending.push_back({transform, type, &t["fields"]});
    }
  }

  // Needs the whole tree built, so that `byPath` is complete. Fields are set in the order the
  // components were made: an object's transform, its components, then its children.
  void SetAllFields() {
    const Resolver resolve = [this](const std::string& path) {
      // Checker has matched the path, so at() finds it; the object may still be gone if setting an
      // earlier field destroyed it.
      GameObject* object = byPath.at(path).Get();
      if (object == nullptr) throw MissingReferenceException("'" + path + "' was destroyed while being built");
      return object;
    };
    for (const auto& p : pending) {
      if (Component* component = p.component.Get()) SetFields(*p.fields, *p.type, *component, resolve);
    }
  }
};

// ---- cloning a live tree ----

struct Cloner {
  Ref<GameObject>& root;
  std::map<const Object*, Object*> counterpart;  // original -> clone
  std::vector<std::pair<const Component*, Component*>> components;

  // Fills `counterpart` and `components` for the whole subtree but copies no registered fields;
  // CopyFields does that once the map is complete.
  GameObject* CloneObject(const GameObject& original, Transform* parent, bool isRoot) {
    GameObject* clone = GameObject::Create(isRoot ? original.name() + "(Clone)" : original.name());
    if (isRoot) {
      root = clone;
      clone->SetActive(false);
    }
    if (parent != nullptr) clone->transform()->SetParent(parent, false);
    if (!isRoot) clone->SetActive(original.activeSelf());
    clone->SetLayer(original.layer());
    clone->SetTag(original.tag());
    counterpart[&original] = clone;

    const Transform* from = original.transform();
    Transform* to = clone->transform();
    const TypeInfo* transformType = Types::Of(*Classify(from).cls);
    // The clone already has a transform, so another is added only when the original's is of a
    // different class. When that class is not registered the clone keeps the one it has.
    if (typeid(*from) != typeid(Transform) && transformType != nullptr) {
      to = static_cast<Transform*>(AddComponent(*clone, *transformType));
    }
    to->SetLocalPosition(from->localPosition());
    to->SetLocalRotation(from->localRotation());
    to->SetLocalScale(from->localScale());
    counterpart[from] = to;
    // Listed with the components so that registered fields of a derived transform are copied as
    // well.
    components.emplace_back(from, to);

    for (Component* component : original.components()) {
      if (component == nullptr || component == from || !component->IsAlive()) continue;
      const TypeInfo* type = Types::Of(*Classify(component).cls);
      // An unregistered component stops the whole clone rather than being dropped silently.
      if (type == nullptr || !type->IsComponent()) {
        throw NotSupportedException(fmt::format("{} on '{}' is not a registered type and cannot be cloned",
                                                Classify(component).cls->name, original.name()));
      }
      Component* copy = AddComponent(*clone, *type);
      if (auto* behaviour = dynamic_cast<const Behaviour*>(component)) {
        static_cast<Behaviour*>(copy)->SetEnabled(behaviour->enabled());
      }
      counterpart[component] = copy;
      components.emplace_back(component, copy);
    }
    for (int i = 0; i < from->childCount(); ++i) CloneObject(*from->GetChild(i)->gameObject(), to, false);
    return clone;
  }

  // Swaps a reference to a cloned object for its clone. If A has a child B, a field of A that
  // holds B gets the clone's B, while one that holds an outside C keeps C. Lists are remapped
  // element by element; a null object comes back unchanged.
  Value Remap(const Value& value) const {
    if (value.Kind() == ValueKind::List) {
      Value::List items;
      for (const Value& item : value.AsList()) items.push_back(Remap(item));
      return Value(std::move(items));
    }
    if (value.Kind() != ValueKind::Object) return value;
    const Object* object = value.AsObject<Object>();
    auto it = object != nullptr ? counterpart.find(object) : counterpart.end();
    return it == counterpart.end() ? value : Value(BoxObject(it->second));
  }

  void CopyFields() const {
    for (const auto& [from, to] : components) {
      const TypeInfo* type = Types::Of(*Classify(from).cls);
      // Can be null only for a transform; CloneObject throws for other unregistered components.
      if (type == nullptr) continue;
      for (const FieldInfo* field : type->Fields()) {
        if (field->IsStatic() || field->IsReadOnly()) continue;
        field->Set(Target(to), Remap(field->Get(Target(const_cast<Component*>(from)))));
      }
    }
  }
};

// Builds with `build`, then sets the root active; on failure destroys whatever was made.
template <class Build>
GameObject* BuildGuarded(bool active, Transform* parent, Build&& build, const std::string& source) {
  // Set by `build` as soon as there is a root. If it fails earlier this stays null and there is
  // nothing to destroy.
  Ref<GameObject> root;
  try {
    build(root);
    // Attached while still inactive and activated next, so components wake under their final
    // parent. Both steps are inside the try, so an exception from them destroys the tree too.
    if (parent != nullptr) root->transform()->SetParent(parent, false);
    root->SetActive(active);
    return root.Get();
  } catch (const Exception& e) {
    if (GameObject* made = root.Get()) Object::DestroyImmediate(made);
    throw FormatException(fmt::format("{}: {}", source, e.Message()), std::current_exception());
  } catch (const nlohmann::json::exception& e) {
    // A value of the wrong JSON type ("layer": {}) is the template's fault like any other.
    if (GameObject* made = root.Get()) Object::DestroyImmediate(made);
    throw FormatException(fmt::format("{}: {}", source, e.what()), std::current_exception());
  }
}

}  // namespace

// The base is initialised before the members, so the name is read before `document` is moved from.
// A document that is no object gets an empty name, because value() throws on such JSON.
Template::Template(Json document, std::string source)
    : Object(document.is_object() ? document.value("name", std::string()) : std::string()),
      document_(std::move(document)),
      source_(std::move(source)) {}

Template* Template::Parse(std::string_view json, std::string source) {
  Json document = ParseJson(json, source);
  Checker checker{source, {}, {}};
  checker.CheckObject(document, "", "root");
  checker.CheckReferences();
  // `source` is moved only now, as `checker` holds a reference to it.
  return Object::Create<Template>(std::move(document), std::move(source));
}

Template* Template::FromFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw IOException("Cannot read template " + path);
  std::ostringstream text;
  text << in.rdbuf();
  return Parse(text.str(), path);
}

GameObject* Instantiate(const Template& source, Transform* parent) {
  const Json& document = source.Document();
  return BuildGuarded(
      document.value("active", true), parent,
      [&](Ref<GameObject>& root) {
        // The root is built with no parent, inactive, and parented at the end.
        Builder builder{root, {}, {}};
        GameObject* made = builder.Build(document, nullptr, "");
        builder.SetAllFields();
        return made;
      },
      source.Source());
}

GameObject* Instantiate(const GameObject& original, Transform* parent) {
  return BuildGuarded(
      original.activeSelf(), parent,
      [&](Ref<GameObject>& root) {
        Cloner cloner{root, {}, {}};
        // Built without a parent even when one is given. If `parent` lay inside `original` and the
        // clone were attached first, the walk over the original's children would meet the clone
        // itself.
        GameObject* made = cloner.CloneObject(original, nullptr, true);
        cloner.CopyFields();
        return made;
      },
      original.name());
}

}  // namespace kova::platform
