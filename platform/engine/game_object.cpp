/*
 * Builds scene objects, finds them by name or path, carries activity changes down the hierarchy
 * and takes whole subtrees apart. Walks down the hierarchy use explicit stacks instead of
 * recursion. Callbacks may change the tree while a pass runs, so passes that run them hold Refs,
 * test them again before use and loop over copies of the lists. Destruction marks the subtree,
 * runs OnDisable and then OnDestroy across it, and only then releases it, children first.
 */
#include "platform/engine/game_object.h"

#include <algorithm>
#include <span>
#include <typeinfo>

#include "platform/engine/engine_state.h"

namespace kova::platform {
namespace {

// The parts are views into `path`, so its text must outlive them. Empty parts are dropped:
// "/Canvas//Panel/" gives "Canvas" and "Panel", while "" and "//" give none.
std::vector<std::string_view> SplitPath(std::string_view path) {
  std::vector<std::string_view> parts;
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    if (!part.empty()) parts.push_back(part);
    // Without this exit, npos + 1 would wrap to 0 and the path would never get shorter.
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return parts;
}

bool Visible(const GameObject& object, bool includeInactive) { return includeInactive || object.activeInHierarchy(); }

// The object at `parts` below `from` (direct children, first match that completes the path).
// Depth-first with a stack of child positions, one per path part: paths and trees of any depth.
GameObject* MatchBelow(Transform* from, std::span<const std::string_view> parts, bool includeInactive) {
  // A plain name has nothing left after its first part, so the object SearchTree matched is itself
  // the result.
  if (parts.empty()) return from->gameObject();
  struct Level {
    Transform* node;
    int next;
  };
  std::vector<Level> levels{{from, 0}};
  while (!levels.empty()) {
    Level& level = levels.back();
    // The stack depth tells which part is being matched: one level compares children with
    // parts[0], two levels with parts[1].
    const std::size_t part = levels.size() - 1;
    if (level.next >= level.node->childCount()) {
      levels.pop_back();
      continue;
    }
    // The position advances before the child is tried, so when a deeper level fails and is popped,
    // the search resumes at the next sibling.
    Transform* child = level.node->GetChild(level.next++);
    if (child->name() != parts[part] || !Visible(*child->gameObject(), includeInactive)) continue;
    if (part + 1 == parts.size()) return child->gameObject();
    // The push may reallocate `levels`, so `level` must not be used after it.
    levels.push_back({child, 0});
  }
  return nullptr;
}

// Depth-first, children in order: an object named parts[0] whose descendants complete the path.
GameObject* SearchTree(Transform* root, std::span<const std::string_view> parts, bool includeInactive) {
  std::vector<Transform*> pending{root};
  while (!pending.empty()) {
    Transform* node = pending.back();
    pending.pop_back();
    if (!Visible(*node->gameObject(), includeInactive)) continue;
    if (node->name() == parts.front()) {
      // A failed match does not end the search. In A/A/B, the path "A/B" fails at the outer A and
      // is found from the inner one.
      if (GameObject* found = MatchBelow(node, parts.subspan(1), includeInactive)) return found;
    }
    // Pushed last to first, so that child 0 is popped first.
    for (int i = node->childCount() - 1; i >= 0; --i) pending.push_back(node->GetChild(i));
  }
  return nullptr;
}

GameObject* FindObject(std::string_view name, bool includeInactive) {
  detail::EngineState* state = detail::CurrentState();
  const std::vector<std::string_view> parts = SplitPath(name);
  // An empty name has no parts, so name.front() below always has a character to read.
  if (state == nullptr || parts.empty()) return nullptr;
  const bool anchored = name.front() == '/';
  for (detail::SceneData& scene : state->scenes) {
    for (Transform* root : scene.roots) {
      GameObject* found = nullptr;
      if (anchored) {
        if (root->name() == parts.front() && Visible(*root->gameObject(), includeInactive)) {
          found = MatchBelow(root, std::span(parts).subspan(1), includeInactive);
        }
      } else {
        found = SearchTree(root, parts, includeInactive);
      }
      if (found != nullptr) return found;
    }
  }
  return nullptr;
}

// The subtree in depth-first order, parents before children.
void CollectTree(GameObject* object, std::vector<Ref<GameObject>>& tree) {
  std::vector<GameObject*> pending{object};
  while (!pending.empty()) {
    GameObject* next = pending.back();
    pending.pop_back();
    tree.emplace_back(next);
    Transform* t = next->transform();
    for (int i = t->childCount() - 1; i >= 0; --i) pending.push_back(t->GetChild(i)->gameObject());
  }
}

}  // namespace

GameObject* GameObject::Create(std::string name) {
  detail::EngineState& state = detail::RequireState();
  auto* object = static_cast<GameObject*>(detail::RegisterObject(std::unique_ptr<Object>(new GameObject(std::move(name)))));
  auto* transform = static_cast<Transform*>(detail::RegisterObject(std::make_unique<Transform>()));
  transform->gameObject_ = object;
  object->transform_ = transform;
  // The Transform has to be the first component: ReplaceTransform overwrites the front entry
  // without searching.
  object->components_.push_back(transform);
  detail::SceneData& scene = state.SceneForNewObjects();
  object->sceneHandle_ = scene.handle;
  scene.roots.PushBack(transform);
  return object;
}

GameObject* GameObject::Find(std::string_view name) { return FindObject(name, false); }

GameObject* GameObject::FindIncludingInactive(std::string_view name) { return FindObject(name, true); }

void GameObject::SetActive(bool active) {
  ThrowIfNull();
  if (activeSelf_ == active) return;
  // Under an inactive parent only this flag changes: EnterActivity finds the effective state the
  // same and runs no callbacks.
  activeSelf_ = active;
  RefreshActivity();
}

// One object of an activity pass: its components, then its children in order, each child's
// whole subtree before the next child. The pass keeps its own stack, so hierarchies of any
// depth activate. A callback that flips an object again runs a full pass of its own; this
// pass then stops going through that object.
struct GameObject::ActivityStep {
  Ref<GameObject> object;
  // The state this pass gave the object; if the object's flag differs later, a callback has
  // flipped it.
  bool now;
  std::vector<Ref<GameObject>> children;
  std::size_t next = 0;
};

void GameObject::RefreshActivity() {
  std::vector<ActivityStep> steps;
  EnterActivity(steps);
  while (!steps.empty()) {
    ActivityStep& step = steps.back();
    GameObject* object = step.object.Get();
    // The null test comes first because the later tests read the object. Children left over after
    // a flip belong to the pass that made it.
    if (object == nullptr || step.next == step.children.size() || object->activeInHierarchy_ != step.now ||
        object->IsDestroying()) {
      steps.pop_back();
      continue;
    }
    GameObject* child = step.children[step.next++].Get();
    // A child that a callback moved to another parent is skipped. The call may push to `steps` and
    // reallocate it, so `step` is not touched afterwards.
    if (child != nullptr && child->transform_->parent_ == object->transform_) child->EnterActivity(steps);
  }
}

void GameObject::EnterActivity(std::vector<ActivityStep>& steps) {
  if (IsDestroying()) return;
  const Transform* parent = transform_->parent();
  const bool now = activeSelf_ && (parent == nullptr || parent->gameObject()->activeInHierarchy_);
  if (now == activeInHierarchy_) return;
  // Set before any callback runs, so that callbacks read the new state and a nested SetActive
  // compares against it.
  activeInHierarchy_ = now;
  detail::MarkStructureChanged();
  // A copy, since callbacks may add or destroy components. One added meanwhile is missing here,
  // but AddComponent syncs it itself.
  const std::vector<Ref<Component>> components(components_.begin(), components_.end());
  for (const Ref<Component>& ref : components) {
    if (activeInHierarchy_ != now || IsDestroying()) return;
    Component* component = ref.Get();
    if (component == nullptr || component->gameObject_ != this) continue;
    component->SyncActivation();
    if (!now) {
      if (auto* behaviour = dynamic_cast<Behaviour*>(component)) behaviour->StopAllRoutines();
    }
  }
  // Listed after the callbacks ran, so children they attached or removed are taken into account.
  std::vector<Ref<GameObject>> children;
  for (Transform* child : transform_->children_) children.emplace_back(child->gameObject());
  steps.push_back({Ref<GameObject>(this), now, std::move(children)});
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
  if (!component) return nullptr;
  ThrowIfNull();
  detail::EngineState& state = detail::RequireState();
  if (auto* asTransform = dynamic_cast<Transform*>(component.get())) {
    const std::type_info& added = typeid(*asTransform);
    // Exact run-time types are compared. A plain Transform never displaces a subclass, while a
    // subclass of the current class does replace it. The unused argument is freed on return.
    if (added == typeid(Transform) || added == typeid(*transform_)) return transform_;
    auto* replacement = static_cast<Transform*>(detail::RegisterObject(std::move(component)));
    ReplaceTransform(replacement);
    return replacement;
  }
  auto* added = static_cast<Component*>(detail::RegisterObject(std::move(component)));
  added->gameObject_ = this;
  components_.push_back(added);
  detail::MarkStructureChanged();
  state.AddToFrameList(*added);
  // Comes last because Awake and OnEnable can run here and must find the component linked to its
  // object and listed.
  added->SyncActivation();
  return added;
}

void GameObject::ReplaceTransform(Transform* replacement) {
  Transform* previous = transform_;
  replacement->gameObject_ = this;
  replacement->TakeOver(*previous);
  components_.front() = replacement;
  transform_ = replacement;
  // Nothing in this object points to the old transform any more. Release runs no callbacks and
  // keeps the memory readable until the end of the frame.
  Object::Release(previous);
  replacement->OnTransformReplaced();
}

// DestroyImmediate calls this with destroying_ already set. ReleaseTree below also releases this
// object, so the Release that follows in DestroyImmediate finds a newer generation and does
// nothing.
void GameObject::OnDestroying() {
  // The whole subtree, parents before children: every object and component is marked first,
  // so no callback can bring one back or destroy it twice.
  std::vector<Ref<GameObject>> tree;
  CollectTree(this, tree);
  for (const Ref<GameObject>& ref : tree) {
    // No callback has run since the tree was collected, so each Ref still has its object and needs
    // no null test.
    GameObject* object = ref.Get();
    object->destroying_ = true;
    for (Component* component : object->components_) component->destroying_ = true;
  }
  const auto componentsOf = [](GameObject* object) {
    return std::vector<Ref<Component>>(object->components_.begin(), object->components_.end());
  };
  // OnDisable (and routines stopped) across the subtree, then OnDestroy across it.
  for (const Ref<GameObject>& ref : tree) {
    GameObject* object = ref.Get();
    if (object == nullptr) continue;
    // Cleared directly, because EnterActivity returns at once for an object that is being
    // destroyed.
    object->activeInHierarchy_ = false;
    detail::MarkStructureChanged();
    for (const Ref<Component>& component : componentsOf(object)) {
      if (component) component->LeaveForDestroy();
    }
  }
  for (const Ref<GameObject>& ref : tree) {
    GameObject* object = ref.Get();
    if (object == nullptr) continue;
    for (const Ref<Component>& component : componentsOf(object)) {
      if (component) component->RunOnDestroy();
    }
  }
  // Read before ReleaseTree, which detaches this transform, and held as a Ref because the parent
  // has to be tested again afterwards.
  const Ref<Transform> parent = transform_->parent_;
  ReleaseTree();
  // An object a callback moved out of the subtree goes too: it has had its callbacks.
  for (const Ref<GameObject>& ref : tree) {
    if (GameObject* object = ref.Get()) object->ReleaseTree();
  }
  if (Transform* p = parent.Get(); p != nullptr && !p->IsDestroying()) p->NotifyChildrenChanged();
}

void GameObject::ReleaseTree() {
  // Children before their parent, in order, each child's subtree before the next child.
  struct Step {
    GameObject* object;
    std::vector<Transform*> children;
    std::size_t next = 0;
  };
  std::vector<Step> steps;
  // A copy of the children, because each one detaches itself on release while its siblings still
  // wait their turn.
  steps.push_back({this, transform_->children_.ToVector()});
  while (!steps.empty()) {
    Step& step = steps.back();
    if (step.next < step.children.size()) {
      GameObject* child = step.children[step.next++]->gameObject_;
      steps.push_back({child, child->transform_->children_.ToVector()});
      continue;
    }
    // Taken out before pop_back ends the life of `step`. With children A and B under P, the order
    // of release is A, B, P.
    GameObject* object = step.object;
    steps.pop_back();
    object->ReleaseSelf();
  }
}

void GameObject::ReleaseSelf() {
  detail::EngineState& state = detail::RequireState();
  transform_->Detach();
  // Runs backwards, so the Transform at the front is released last.
  for (auto it = components_.rbegin(); it != components_.rend(); ++it) {
    Component* component = *it;
    if (auto* behaviour = dynamic_cast<Behaviour*>(component)) behaviour->StopAllRoutines();
    state.RemoveFromFrameList(*component);
    Object::Release(component);
  }
  components_.clear();
  detail::MarkStructureChanged();
  Object::Release(this);
}

}  // namespace kova::platform
