/*
 * Keeps the transform hierarchy. Only local position, rotation and scale are stored; world values
 * are computed on request from the chain of parents. Sibling order lives in the parent's child
 * list, or in the scene's root list for a transform without a parent, and Siblings picks which.
 * Reparenting runs Detach, then AttachTo, and calls back only when links and lists agree again.
 * Callbacks may destroy or move objects, so the notifying code holds Refs and tests them before
 * use.
 */
#include "platform/engine/transform.h"

#include <algorithm>
#include <limits>
#include <span>

#include <fmt/format.h>

#include "platform/engine/engine_state.h"
#include "platform/engine/game_object.h"

namespace kova::platform {
namespace {

// A parent scale of 0 has no inverse; the local scale becomes 0 there instead of infinity or NaN.
float SafeDivide(float a, float b) { return b == 0 ? 0 : a / b; }

// A copy, so a callback may add, remove or destroy components while the caller is still looping;
// destroyed ones then read as null.
std::vector<Ref<Component>> ComponentRefs(const GameObject& object) {
  return {object.components().begin(), object.components().end()};
}

}  // namespace

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  ThrowIfNull();
  if (parent == parent_) return;
  if (parent != nullptr && !parent->IsAlive()) throw MissingReferenceException("The new parent has been destroyed");
  // Refuses a cycle, which would make every walk up the parents endless. Without children there is
  // no subtree to search, so the walk from the new parent is skipped.
  if (parent != nullptr && (parent == this || (!children_.empty() && parent->IsChildOf(this)))) {
    throw ArgumentException(fmt::format("'{}' cannot become a child of its own subtree", name()), "parent");
  }
  // World values depend on the old parents, so they are taken before Detach cuts the link.
  const Vector3 worldPosition = position();
  const Quaternion worldRotation = rotation();
  const Vector3 worldScale = lossyScale();
  const Ref<Transform> oldParent = parent_;

  Detach();
  AttachTo(parent, -1);
  // When false, the local values stay as they are and the object shifts with its new parent. When
  // true, they are recomputed against it: world scale 6 under a parent of world scale 2 gives
  // local scale 3.
  if (worldPositionStays) {
    if (parent != nullptr) {
      localPosition_ = parent->InverseTransformPoint(worldPosition);
      localRotation_ = (parent->rotation().Inverse() * worldRotation).Normalized();
      const Vector3 parentScale = parent->lossyScale();
      localScale_ = {SafeDivide(worldScale.x, parentScale.x), SafeDivide(worldScale.y, parentScale.y),
                     SafeDivide(worldScale.z, parentScale.z)};
    } else {
      localPosition_ = worldPosition;
      localRotation_ = worldRotation;
      localScale_ = worldScale;
    }
    detail::MarkPlacementChanged();
    OnLocalPositionChanged();
  }

  // Tells whether this transform survived RefreshActivity; a plain pointer could not.
  const Ref<Transform> self = this;
  gameObject()->RefreshActivity();
  if (self) NotifyParentChanged();
  if (Transform* old = oldParent.Get(); old != nullptr && !old->IsDestroying()) old->NotifyChildrenChanged();
  if (parent != nullptr && parent->IsAlive()) parent->NotifyChildrenChanged();
}

Transform* Transform::root() const {
  const Transform* t = this;
  while (t->parent_ != nullptr) t = t->parent_;
  return const_cast<Transform*>(t);
}

// Starts at the transform itself, so it counts as its own child; SetParent relies on this walk to
// find cycles.
bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t != nullptr; t = t->parent_) {
    if (t == ancestor) return true;
  }
  return false;
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) {
    throw IndexOutOfRangeException(fmt::format("Child index {} is out of range (child count {})", index, childCount()));
  }
  return children_.At(index);
}

int Transform::GetSiblingIndex() const { return Siblings().IndexOf(this); }

void Transform::SetSiblingIndex(int index) {
  ThrowIfNull();
  auto& siblings = Siblings();
  const int current = siblings.IndexOf(this);
  // With four siblings, 10 becomes 3 and -2 becomes 0. SetAsLastSibling depends on this clamping
  // when it passes the largest int.
  const int target = std::clamp(index, 0, siblings.size() - 1);
  if (target == current) return;
  // The target counts positions after the removal, so it is also the final index: moving A to 2 in
  // A B C D leaves B C D, then gives B C A D.
  siblings.Remove(this);
  siblings.Insert(this, target);
  detail::MarkStructureChanged();
  if (parent_ != nullptr) parent_->NotifyChildrenChanged();
}

void Transform::SetAsLastSibling() { SetSiblingIndex(std::numeric_limits<int>::max()); }

Transform* Transform::Find(std::string_view path) const {
  if (path.empty()) return nullptr;
  // Depth-first over the path's parts, first match that completes it; its own stack.
  struct Level {
    const Transform* node;
    std::string_view rest;  // the path below node
    int next;
  };
  std::vector<Level> levels{{this, path, 0}};
  while (!levels.empty()) {
    Level& level = levels.back();
    if (level.next >= level.node->childCount()) {
      levels.pop_back();
      continue;
    }
    // Advanced before going deeper, so that coming back to this level resumes with the next child.
    // For "Panel/Icon", a first "Panel" without an "Icon" does not end the search: a second
    // "Panel" is tried too.
    Transform* child = level.node->children_.At(level.next++);
    const std::size_t slash = level.rest.find('/');
    if (child->name() != level.rest.substr(0, slash)) continue;
    // A trailing slash leaves nothing to match, so "Panel/" finds the same child as "Panel".
    const std::string_view rest = slash == std::string_view::npos ? std::string_view() : level.rest.substr(slash + 1);
    if (rest.empty()) return child;
    // This may reallocate the vector and leave `level` dangling, so it must stay the last use in
    // the loop.
    levels.push_back({child, rest, 0});
  }
  return nullptr;
}

Vector3 Transform::position() const {
  return parent_ != nullptr ? parent_->localToWorldMatrix().MultiplyPoint3x4(localPosition_) : localPosition_;
}

void Transform::SetPosition(const Vector3& position) {
  const Vector3 local = parent_ != nullptr ? parent_->worldToLocalMatrix().MultiplyPoint3x4(position) : position;
  // Placement is marked as changed only when the stored bits differ, but the callback below runs
  // on every call.
  if (!detail::SameBits(local, localPosition_)) detail::MarkPlacementChanged();
  localPosition_ = local;
  OnLocalPositionChanged();
}

// The chain from the root down to this transform: world values fold over it without recursion.
std::vector<const Transform*> Transform::ChainFromRoot() const {
  std::vector<const Transform*> chain;
  for (const Transform* t = this; t != nullptr; t = t->parent_) chain.push_back(t);
  std::reverse(chain.begin(), chain.end());
  return chain;
}

namespace {

// The chain from the root down to `leaf` in `onStack`, for the hierarchies that fit in it (a
// UI's do): empty when `leaf` sits deeper, and the chain must come from ChainFromRoot.
template <std::size_t N>
std::span<const Transform* const> StackChain(const Transform& leaf, const Transform* (&onStack)[N]) {
  // Counts first, so the second walk can fill the array from its end and leave the root at the
  // front. The leaf is included: with N at 32, a chain of 32 fits and one of 33 returns empty.
  std::size_t depth = 0;
  for (const Transform* t = &leaf; t != nullptr; t = t->parent()) {
    if (++depth > N) return {};
  }
  std::size_t at = depth;
  for (const Transform* t = &leaf; t != nullptr; t = t->parent()) onStack[--at] = t;
  return {onStack, depth};
}

}  // namespace

Quaternion Transform::rotation() const {
  if (parent_ == nullptr) return localRotation_;
  const Transform* onStack[32];
  // Declared outside the branch because `chain` may view its storage until the function returns.
  std::vector<const Transform*> deep;
  std::span<const Transform* const> chain = StackChain(*this, onStack);
  if (chain.empty()) chain = deep = ChainFromRoot();
  Quaternion world = chain.front()->localRotation_;
  // Normalizing at each step stops rounding errors from building up along a deep chain.
  for (std::size_t i = 1; i < chain.size(); ++i) world = (world * chain[i]->localRotation_).Normalized();
  return world;
}

// A world rotation is the parent's times the local one, so the parent's inverse goes on the left
// to get the local one back.
void Transform::SetRotation(const Quaternion& rotation) {
  const Quaternion local =
      parent_ != nullptr ? (parent_->rotation().Inverse() * rotation).Normalized() : rotation.Normalized();
  if (!detail::SameBits(local, localRotation_)) detail::MarkPlacementChanged();
  localRotation_ = local;
}

// For a child turned 90 degrees about z under a parent scaled (2, 1, 1), this gives (1, 2, 1): the
// stretch is reported along the child's own axes. At oblique angles the matrix also holds shear,
// which the diagonal leaves out, so the result is then an approximation.
Vector3 Transform::lossyScale() const {
  // The world matrix with the world rotation taken out leaves the scale on its diagonal.
  const Matrix4x4 unrotated = Matrix4x4::TRS({}, rotation().Inverse(), Vector3::One()) * localToWorldMatrix();
  return {unrotated(0, 0), unrotated(1, 1), unrotated(2, 2)};
}

Matrix4x4 Transform::localToWorldMatrix() const {
  const auto local = [](const Transform* t) { return Matrix4x4::TRS(t->localPosition_, t->localRotation_, t->localScale_); };
  if (parent_ == nullptr) return local(this);
  const Transform* onStack[32];
  std::vector<const Transform*> deep;
  std::span<const Transform* const> chain = StackChain(*this, onStack);
  if (chain.empty()) chain = deep = ChainFromRoot();
  Matrix4x4 world = local(chain.front());
  // The parent's matrix stays on the left, so a point goes through the deepest local matrix first
  // and the root's last.
  for (std::size_t i = 1; i < chain.size(); ++i) world = world * local(chain[i]);
  return world;
}

Matrix4x4 Transform::worldToLocalMatrix() const { return localToWorldMatrix().Inverse(); }

Vector3 Transform::TransformPoint(const Vector3& point) const { return localToWorldMatrix().MultiplyPoint3x4(point); }

Vector3 Transform::InverseTransformPoint(const Vector3& point) const {
  return worldToLocalMatrix().MultiplyPoint3x4(point);
}

// Uses the rotation alone, so position and scale do not affect the result.
Vector3 Transform::TransformDirection(const Vector3& direction) const { return rotation() * direction; }

Vector3 Transform::InverseTransformDirection(const Vector3& direction) const {
  return rotation().Inverse() * direction;
}

bool Transform::CanDestroy() const {
  Console::Error(fmt::format("Destroying the Transform of '{}' is not permitted; destroy its object instead", name()));
  return false;
}

// The answer follows parent_ as it is now, so callers must order their changes to parent_ around
// this call. For a root it needs the object's scene to be loaded, and throws otherwise.
SiblingList& Transform::Siblings() const {
  if (parent_ != nullptr) return parent_->children_;
  detail::SceneData* scene = detail::RequireState().FindScene(gameObject()->sceneHandle_);
  if (scene == nullptr) throw InvalidOperationException(fmt::format("'{}' belongs to no loaded scene", name()));
  return scene->roots;
}

void Transform::Detach() {
  // Must come before parent_ is cleared, or the transform would be looked for among the scene's
  // roots.
  Siblings().Remove(this);
  parent_ = nullptr;
  detail::MarkStructureChanged();
}

void Transform::AttachTo(Transform* parent, int index) {
  if (parent != nullptr) {
    // The whole subtree takes the new parent's scene. With no parent, the object keeps its scene
    // handle and joins that scene's roots.
    if (parent->gameObject()->sceneHandle_ != gameObject()->sceneHandle_) SetScene(parent->gameObject()->sceneHandle_);
    parent_ = parent;
  }
  Siblings().Insert(this, index);
  detail::MarkStructureChanged();
}

// Puts this transform in the place of `previous`, with the same parent, sibling position, children
// and local values.
void Transform::TakeOver(Transform& previous) {
  parent_ = previous.parent_;
  children_ = std::move(previous.children_);
  for (Transform* child : children_) child->parent_ = this;
  localPosition_ = previous.localPosition_;
  localRotation_ = previous.localRotation_;
  localScale_ = previous.localScale_;
  // Done while previous.parent_ is still set, since Siblings needs it to find the list; it is
  // cleared only at the end.
  previous.Siblings().Replace(&previous, this);
  detail::MarkStructureChanged();
  previous.parent_ = nullptr;
}

// Uses its own stack instead of recursion; the order does not matter, as each object gets the same
// handle.
void Transform::SetScene(int sceneHandle) {
  std::vector<Transform*> pending{this};
  while (!pending.empty()) {
    Transform* t = pending.back();
    pending.pop_back();
    t->gameObject()->sceneHandle_ = sceneHandle;
    pending.insert(pending.end(), t->children_.begin(), t->children_.end());
  }
}

void Transform::NotifyParentChanged() {
  // Each transform's components, then its children in order, each child's subtree before the
  // next; a child a callback moved elsewhere, or a transform destroyed, is not gone into.
  struct Step {
    Ref<Transform> transform;
    std::vector<Ref<Transform>> children;
    std::size_t next = 0;
  };
  const auto enter = [](Transform* t, std::vector<Step>& steps) {
    // A callback can destroy the transform, so this is tested again before the children are read.
    const Ref<Transform> self = t;
    for (const Ref<Component>& component : ComponentRefs(*t->gameObject())) {
      if (Component* c = component.Get()) detail::Guarded([c] { c->OnTransformParentChanged(); });
    }
    if (!self) return;
    steps.push_back({self, std::vector<Ref<Transform>>(t->children_.begin(), t->children_.end())});
  };
  std::vector<Step> steps;
  enter(this, steps);
  while (!steps.empty()) {
    Step& step = steps.back();
    Transform* t = step.transform.Get();
    if (t == nullptr || step.next == step.children.size()) {
      steps.pop_back();
      continue;
    }
    // `next` moves on before enter runs, because enter can push a Step and so invalidate `step`.
    if (Transform* c = step.children[step.next++].Get(); c != nullptr && c->parent_ == t) enter(c, steps);
  }
}

void Transform::NotifyChildrenChanged() {
  for (const Ref<Component>& component : ComponentRefs(*gameObject())) {
    if (Component* c = component.Get()) detail::Guarded([c] { c->OnTransformChildrenChanged(); });
  }
}

}  // namespace kova::platform
