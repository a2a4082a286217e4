#include "platform/engine/template.h"

#include <fmt/format.h>

#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "platform/console.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/template_plan.h"
#include "platform/engine/transform.h"
#include "platform/reflection.h"
#include "platform/reflection/components_by_name.h"

namespace kova::platform {
namespace {

// ---- building a tree ----

struct Builder {
  const Template& source;
  const detail::TemplatePlan& plan;
  Ref<GameObject>& root;  // set as soon as the root exists, so a failure can destroy it
  std::vector<Ref<GameObject>> made;  // by the plan's object index
  std::vector<std::pair<Ref<Component>, const std::vector<detail::PlannedField>*>> pending;

  GameObject* Build(const detail::PlannedObject& node, Transform* parent) {
    GameObject* object = GameObject::Create(node.name);
    if (parent == nullptr) {
      root = object;
      object->SetActive(false);  // nothing wakes until every field is set
    } else {
      object->transform()->SetParent(parent, false);
      object->SetActive(node.active);
    }
    made.emplace_back(object);
    if (node.layer) object->SetLayer(*node.layer);
    if (node.tag) object->SetTag(*node.tag);
    Transform* transform = object->transform();
    if (node.transformType != nullptr) transform = static_cast<Transform*>(AddComponent(*object, *node.transformType));
    if (node.localPosition) transform->SetLocalPosition(*node.localPosition);
    if (node.localEulerAngles) transform->SetLocalEulerAngles(*node.localEulerAngles);
    if (node.localScale) transform->SetLocalScale(*node.localScale);
    if (!node.transformFields.empty()) pending.emplace_back(transform, &node.transformFields);
    for (const detail::PlannedComponent& entry : node.components) {
      Component* component = AddComponent(*object, *entry.type);
      if (component == nullptr) throw InvalidOperationException("could not add " + entry.type->FullName());
      if (!entry.enabled) {
        if (auto* behaviour = dynamic_cast<Behaviour*>(component)) behaviour->SetEnabled(false);
      }
      if (!entry.fields.empty()) pending.emplace_back(component, &entry.fields);
    }
    for (const detail::PlannedObject& child : node.children) Build(child, object->transform());
    return object;
  }

  void SetAllFields() {
    const detail::ValueSource from{[this](const std::string& path) {
                                     GameObject* object = made.at(plan.indexOfPath.at(path)).Get();
                                     if (object == nullptr) {
                                       throw MissingReferenceException("'" + path + "' was destroyed while being built");
                                     }
                                     return object;
                                   },
                                   [this](const Json& value) { return source.AssetOf(value); }};
    for (const auto& [ref, fields] : pending) {
      Component* component = ref.Get();
      if (component == nullptr) continue;
      const Target target(component);
      for (const detail::PlannedField& p : *fields) {
        try {
          if (p.constant) {
            p.field->Set(target, *p.constant);
          } else if (auto value = detail::FieldValue(*p.json, p.field->Type(), from)) {
            p.field->Set(target, *value);
          }
        } catch (const Exception& e) {
          throw FormatException(fmt::format("field '{}' on '{}': {}", p.field->Name(), component->name(), e.Message()));
        }
      }
    }
  }
};

// ---- cloning a live tree ----

struct Cloner {
  Ref<GameObject>& root;
  std::map<const Object*, Object*> counterpart;  // original -> clone
  std::vector<std::pair<const Component*, Component*>> components;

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
    if (typeid(*from) != typeid(Transform) && transformType != nullptr) {
      to = static_cast<Transform*>(AddComponent(*clone, *transformType));
    }
    to->SetLocalPosition(from->localPosition());
    to->SetLocalRotation(from->localRotation());
    to->SetLocalScale(from->localScale());
    counterpart[from] = to;
    components.emplace_back(from, to);

    for (Component* component : original.components()) {
      if (component == nullptr || component == from || !component->IsAlive()) continue;
      const TypeInfo* type = Types::Of(*Classify(component).cls);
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
      if (type == nullptr) continue;
      const Target source(const_cast<Component*>(from));
      const Target target(to);
      for (const FieldInfo* field : type->Fields()) {
        if (field->IsStatic() || field->IsReadOnly()) continue;
        // Nil is what a new component holds (no object; a property's "use the default"), as
        // in a saved template, which leaves such fields out.
        const Value value = field->Get(source);
        if (!value.IsNil()) field->Set(target, Remap(value));
      }
    }
  }
};

// Builds with `build`, then sets the root active; on failure destroys whatever was made.
template <class Build>
GameObject* BuildGuarded(bool active, Transform* parent, Build&& build, const std::string& source) {
  Ref<GameObject> root;
  try {
    build(root);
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

std::string AssetText(const std::string& source, const TemplateAssetReference& reference) {
  const std::string asset = reference.sprite.empty() ? reference.asset : reference.asset + "/" + reference.sprite;
  return fmt::format("Template {}: {} is left empty: it names the asset {}", source, reference.where, asset);
}

}  // namespace

Template::Template(Json document, std::string source)
    : Object(document.is_object() ? document.value("name", std::string()) : std::string()),
      document_(std::move(document)),
      source_(std::move(source)) {}

Template* Template::Parse(std::string_view json, std::string source, const AssetResolver& assets) {
  Json document = ParseJson(json, source);
  TemplateCheckResult check = CheckTemplate(document, source);
  for (const std::string& unknown : check.unknownFields) {
    Console::Warning(fmt::format("Template {}: {}; the field is ignored", source, unknown));
  }
  auto* made = Object::Create<Template>(std::move(document), std::move(source));
  try {
    made->plan_ = std::make_shared<const detail::TemplatePlan>(detail::PlanTemplate(made->document_));
  } catch (const Exception& e) {
    // A value the check let through that does not convert (a number out of range, say).
    const std::string message = fmt::format("{}: {}", made->source_, e.Message());
    Object::DestroyImmediate(made);
    throw FormatException(message, std::current_exception());
  }
  made->Resolve(std::move(check.assets), assets);
  return made;
}

void Template::Resolve(std::vector<TemplateAssetReference> references, const AssetResolver& assets) {
  for (TemplateAssetReference& reference : references) {
    Object* found = assets ? assets(reference) : nullptr;
    if (found == nullptr) Console::Error(fmt::format("{}, which the bundle does not hold", AssetText(source_, reference)));
    const Json* value = &document_.at(Json::json_pointer(reference.pointer));
    assets_.emplace(value, AssetSlot{std::move(reference), found, found != nullptr});
  }
}

Object* Template::AssetOf(const Json& value) const {
  const auto it = assets_.find(&value);
  if (it == assets_.end() || !it->second.found) return nullptr;  // missing at load: said then
  Object* asset = it->second.object.Get();
  if (asset == nullptr) Console::Error(fmt::format("{}, which has been destroyed", AssetText(source_, it->second.reference)));
  return asset;
}

Template* Template::FromFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw IOException("Cannot read template " + path);
  std::ostringstream text;
  text << in.rdbuf();
  return Parse(text.str(), path);
}

GameObject* Instantiate(const Template& source, Transform* parent) {
  if (!source.plan_) throw InvalidOperationException(fmt::format("{} was not read by Template::Parse", source.Source()));
  return BuildGuarded(
      source.plan_->root.active, parent,
      [&](Ref<GameObject>& root) {
        // The root is built with no parent, inactive, and parented at the end.
        Builder builder{source, *source.plan_, root, {}, {}};
        builder.made.reserve(source.plan_->indexOfPath.size());
        GameObject* made = builder.Build(source.plan_->root, nullptr);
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
        GameObject* made = cloner.CloneObject(original, nullptr, true);
        cloner.CopyFields();
        return made;
      },
      original.name());
}

}  // namespace kova::platform
