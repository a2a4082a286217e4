// Scene objects: a name, activity, layer, tag, components in order (the Transform first) and a
// place in a scene's hierarchy. Made by GameObject::Create, owned by the engine; destroying one
// destroys its components and children. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/frame_calls.h"
#include "platform/engine/scene.h"
#include "platform/engine/transform.h"

namespace kova::platform {

class GameObject final : public Object {
 public:
  // A new active object with a Transform, layer 0, tag "Untagged", last among the roots of the
  // active scene (of the scene being built, while a scene loads). Needs a running Engine.
  static GameObject* Create(std::string name = "New Game Object");

  // The first object with this name, depth-first over the loaded scenes' roots, among objects
  // active in the hierarchy. A name with "/" is a path of names ("Canvas/Panel"); a leading "/"
  // anchors it at a root. Null when none.
  static GameObject* Find(std::string_view name);
  // The same, inactive objects included.
  static GameObject* FindIncludingInactive(std::string_view name);

  Transform* transform() const { return transform_; }
  Scene scene() const { return Scene(sceneHandle_); }

  bool activeSelf() const { return activeSelf_; }
  // Active itself and every ancestor too.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Awake and OnEnable, or OnDisable, run inside the call for the components of every object
  // whose activity in the hierarchy changes, parents before children.
  void SetActive(bool active);

  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }

  // Adds a new T at the end (Awake and OnEnable run inside the call when the object is active).
  // A Transform subclass replaces the object's transform instead (see transform.h); a second
  // transform of the same class is not added and the current one is returned.
  template <class T>
  T* AddComponent();
  // The same for a component made elsewhere (the type registry's factories). Null is ignored.
  Component* AddComponent(std::unique_ptr<Component> component);

  // The first component that is a T, in order; null when none.
  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  // Depth-first from this object, children in order; objects not active in the hierarchy are
  // skipped unless `includeInactive`.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  // This object, then its ancestors.
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;

  const std::vector<Component*>& components() const { return components_; }

 protected:
  void OnDestroying() override;

 private:
  friend class Component;
  friend class Transform;
  friend class Engine;
  friend struct detail::EngineState;
  explicit GameObject(std::string name) : Object(std::move(name)) {}

  // Recomputes activeInHierarchy from the parent and carries a change down the subtree.
  void RefreshActivity();
  struct ActivityStep;
  // This object's part of a pass; pushes its step when its children have to follow.
  void EnterActivity(std::vector<ActivityStep>& steps);
  void ReplaceTransform(Transform* replacement);
  // Releases this object, its components and its children without callbacks.
  void ReleaseTree();
  void ReleaseSelf();  // this object and its components, its children gone already
  template <class T>
  void CollectInChildren(bool includeInactive, bool firstOnly, std::vector<T*>& found) const;

  Transform* transform_ = nullptr;
  std::vector<Component*> components_;
  int sceneHandle_ = 0;
  int layer_ = 0;
  std::string tag_ = "Untagged";
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
};

// ---- templates ----

template <class T>
T* GameObject::AddComponent() {
  static_assert(std::is_base_of_v<Component, T>, "AddComponent takes component classes");
  return static_cast<T*>(AddComponent(detail::FrameCallsOf::Mark(std::make_unique<T>())));
}

template <class T>
T* GameObject::GetComponent() const {
  for (Component* c : components_) {
    if (auto* t = dynamic_cast<T*>(c)) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> found;
  for (Component* c : components_) {
    if (auto* t = dynamic_cast<T*>(c)) found.push_back(t);
  }
  return found;
}

template <class T>
void GameObject::CollectInChildren(bool includeInactive, bool firstOnly, std::vector<T*>& found) const {
  // Depth-first with its own stack, children in order: hierarchies of any depth.
  std::vector<const GameObject*> pending{this};
  while (!pending.empty()) {
    const GameObject* object = pending.back();
    pending.pop_back();
    if (!includeInactive && !object->activeInHierarchy_) continue;
    for (Component* c : object->components_) {
      if (auto* t = dynamic_cast<T*>(c)) {
        found.push_back(t);
        if (firstOnly) return;
      }
    }
    const Transform* transform = object->transform_;
    for (int i = transform->childCount() - 1; i >= 0; --i) pending.push_back(transform->GetChild(i)->gameObject());
  }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  std::vector<T*> found;
  CollectInChildren(includeInactive, true, found);
  return found.empty() ? nullptr : found.front();
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> found;
  CollectInChildren(includeInactive, false, found);
  return found;
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
  for (Transform* t = transform_; t != nullptr; t = t->parent()) {
    const GameObject* object = t->gameObject();
    if (!includeInactive && !object->activeInHierarchy_) continue;
    if (T* found = object->GetComponent<T>()) return found;
  }
  return nullptr;
}

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}
template <class T>
std::vector<T*> Component::GetComponents() const {
  return gameObject_->GetComponents<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
  return gameObject_->GetComponentInParent<T>(includeInactive);
}

}  // namespace kova::platform
