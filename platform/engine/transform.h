// The transform of a scene object: its place in the hierarchy (parent, children in order, sibling
// index) and its local position, rotation and scale; world values are computed from the parent
// chain when read. Main thread only.
// Subclasses (the UI layer's RectTransform) replace an object's Transform through
// GameObject::AddComponent<Subclass>(): the new transform takes over the parent, the sibling
// place, the children and the local values; the old one turns null. They learn of hierarchy
// changes through Component::OnTransformParentChanged and OnTransformChildrenChanged, of the
// replacement through OnTransformReplaced, and of writes to the local position through
// OnLocalPositionChanged.
#pragma once

#include <string_view>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/scene_changes.h"
#include "platform/engine/sibling_list.h"
#include "platform/math.h"

namespace kova::platform {

class Transform : public Component {
 public:
  Transform() = default;

  Transform* parent() const { return parent_; }
  // Same as SetParent(parent, true).
  void SetParent(Transform* parent) { SetParent(parent, true); }
  // Null makes the object a root of its scene (last among the roots). `worldPositionStays`
  // keeps the world position, rotation and (as far as a scale can be kept) scale; otherwise
  // the local values stay. A parent inside this transform's own subtree raises
  // ArgumentException. The object takes the parent's scene and activity.
  void SetParent(Transform* parent, bool worldPositionStays);
  Transform* root() const;
  bool IsChildOf(const Transform* ancestor) const;  // true for itself too

  // Children in order, inactive ones included.
  int childCount() const { return children_.size(); }
  // IndexOutOfRangeException outside [0, childCount()).
  Transform* GetChild(int index) const;
  // Among the parent's children, or among the scene's roots for a root.
  int GetSiblingIndex() const;
  // Clamped to the siblings' range.
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  // The descendant at a path of child names ("a/b"), inactive ones included; null when none.
  Transform* Find(std::string_view path) const;

  const Vector3& localPosition() const { return localPosition_; }
  void SetLocalPosition(const Vector3& position) {
    if (!detail::SameBits(position, localPosition_)) detail::MarkPlacementChanged();
    localPosition_ = position;
    OnLocalPositionChanged();
  }
  const Quaternion& localRotation() const { return localRotation_; }
  void SetLocalRotation(const Quaternion& rotation) {
    const Quaternion normalized = rotation.Normalized();
    if (!detail::SameBits(normalized, localRotation_)) detail::MarkPlacementChanged();
    localRotation_ = normalized;
  }
  const Vector3& localScale() const { return localScale_; }
  void SetLocalScale(const Vector3& scale) {
    if (!detail::SameBits(scale, localScale_)) detail::MarkPlacementChanged();
    localScale_ = scale;
  }
  Vector3 localEulerAngles() const { return localRotation_.EulerAngles(); }  // degrees
  void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }

  Vector3 position() const;
  void SetPosition(const Vector3& position);
  Quaternion rotation() const;
  void SetRotation(const Quaternion& rotation);
  Vector3 eulerAngles() const { return rotation().EulerAngles(); }
  void SetEulerAngles(const Vector3& degrees) { SetRotation(Quaternion::Euler(degrees)); }
  // The world scale along the object's own axes (exact without skew from rotated,
  // non-uniformly scaled parents).
  Vector3 lossyScale() const;

  Matrix4x4 localToWorldMatrix() const;
  Matrix4x4 worldToLocalMatrix() const;
  Vector3 TransformPoint(const Vector3& point) const;
  Vector3 InverseTransformPoint(const Vector3& point) const;
  // Rotation only: scale and position do not apply.
  Vector3 TransformDirection(const Vector3& direction) const;
  Vector3 InverseTransformDirection(const Vector3& direction) const;

 protected:
  bool CanDestroy() const override;
  // After SetLocalPosition, SetPosition, or a SetParent that kept the world position wrote the
  // local position (a parent change runs it before OnTransformParentChanged).
  virtual void OnLocalPositionChanged() {}
  // Once, after this transform replaced the object's former one and took over its values.
  virtual void OnTransformReplaced() {}

 private:
  friend class GameObject;
  friend struct detail::EngineState;
  friend class SiblingList;
  friend class SiblingList::Iterator;
  // The list this transform sits in: the parent's children or the scene's roots.
  SiblingList& Siblings() const;
  void Detach();                   // out of its sibling list, parent_ cleared
  void AttachTo(Transform* parent, int index);  // into a sibling list (null: the scene's roots)
  void TakeOver(Transform& previous);  // replacement at creation, see the header
  void SetScene(int sceneHandle);      // this subtree's objects now belong to that scene
  void NotifyParentChanged();          // this subtree's components
  std::vector<const Transform*> ChainFromRoot() const;
  void NotifyChildrenChanged();        // this object's components

  Transform* parent_ = nullptr;
  SiblingList children_;
  SiblingLinks siblingLinks_;  // its place among its siblings
  Vector3 localPosition_;
  Quaternion localRotation_;
  Vector3 localScale_ = Vector3::One();
};

}  // namespace kova::platform
