/*
 * Helpers for building and parenting UI objects, fading and blocking them through a CanvasGroup,
 * sorting them with their own Canvas, sending synthetic clicks and converting screen positions.
 * Components they need are added on demand by GetOrAdd. The alpha setters and fades go through
 * QuietGroup, so the latest request replaces fades still running on that group. IsRectOverlaps
 * keeps its corners in the shared `worldCorners`, which each call overwrites.
 */
#include "uikit/util/kova_ui_util.h"

#include <utility>

#include "platform/app.h"
#include "uikit/agent/i_gray.h"
#include "uikit/root/ui_root.h"
#include "uikit/util/live_object.h"

namespace kova {

using platform::Canvas;
using platform::CanvasGroup;
using platform::GameObject;
using platform::RectTransform;
using platform::Transform;
using platform::Tween;
using platform::Tweens;
using platform::Vector2;
using platform::Vector3;

namespace {

// An existing component is returned as it is, even a disabled one, so callers that need it active
// must enable it themselves, as AddCanvas does.
template <class T>
T* GetOrAdd(GameObject* go) {
  Live(go, "go");
  if (T* existing = go->GetComponent<T>()) return existing;
  return go->AddComponent<T>();
}

// The group of `go` with its running fades ended, so a new alpha is not overwritten.
CanvasGroup* QuietGroup(GameObject* go) {
  CanvasGroup* group = GetOrAdd<CanvasGroup>(go);
  Tweens::KillByTarget(group, false);
  return group;
}

void ResetLocal(Transform* t) {
  t->SetLocalEulerAngles({0, 0, 0});
  t->SetLocalPosition({0, 0, 0});
  t->SetLocalScale({1, 1, 1});
}

}  // namespace

// The parent is checked before anything is created, so a null parent leaves no stray object
// behind. An empty name is replaced by `kDefaultObjectName`.
RectTransform* KovaUIUtil::CreateGameObject(GameObject* parentObj, const std::string& name) {
  if (parentObj == nullptr) throw platform::ArgumentNullException("A parent object is required", "parentObj");
  GameObject* go = GameObject::Create(name.empty() ? kDefaultObjectName : name);
  go->SetLayer(kUILayer);
  auto* rect = go->AddComponent<RectTransform>();
  rect->SetParent(parentObj->transform(), false);
  ResetLocal(rect);
  return rect;
}

// Stretches the rect over its whole parent. Offsets are measured from the anchors, so they are
// zeroed last, once the anchors sit on the parent's corners.
void KovaUIUtil::AutoSize(RectTransform* trans) {
  Live(trans, "trans");
  trans->SetPivot({0.5f, 0.5f});
  trans->SetAnchorMin({0, 0});
  trans->SetAnchorMax({1, 1});
  trans->SetOffsetMin({0, 0});
  trans->SetOffsetMax({0, 0});
}

// Parenting with false keeps the child's local values, and ResetLocal then clears them, so any
// earlier position, rotation or scale is lost.
void KovaUIUtil::AddChild(Transform* child, Transform* parent) {
  Live(child, "child")->SetParent(parent, false);
  ResetLocal(child);
}

void KovaUIUtil::AddChild(GameObject* child, GameObject* parent) {
  AddChild(Live(child, "child")->transform(), parent != nullptr ? parent->transform() : nullptr);
}

// Both indexes are read before either object moves, as the first move shifts the siblings between
// them. In x, A, y, B the indexes are 1 and 3: moving B to 1 gives x, B, A, y, and moving A to 3
// gives x, B, y, A. The result is a swap only when both share a parent.
void KovaUIUtil::SwapChildIndex(Transform* childA, Transform* childB) {
  const int indexA = Live(childA, "childA")->GetSiblingIndex();
  const int indexB = Live(childB, "childB")->GetSiblingIndex();
  childB->SetSiblingIndex(indexA);
  childA->SetSiblingIndex(indexB);
}

// Recurses through all descendants, so layers set separately on children are overwritten.
void KovaUIUtil::SetLayer(GameObject* go, int layer) {
  Live(go, "go")->SetLayer(layer);
  Transform* t = go->transform();
  for (int i = 0; i < t->childCount(); ++i) SetLayer(t->GetChild(i)->gameObject(), layer);
}

// Uses GetOrAdd rather than QuietGroup, so a fade running on the same group carries on.
void KovaUIUtil::EnableEvent(GameObject* go, bool enable, bool interactable) {
  CanvasGroup* group = GetOrAdd<CanvasGroup>(go);
  group->SetBlocksRaycasts(enable);
  group->SetInteractable(interactable);
}

void KovaUIUtil::SetGroupAlpha(GameObject* go, float alpha) { QuietGroup(go)->SetAlpha(alpha); }

// Takes over from the group's current alpha, since QuietGroup ends earlier fades without setting a
// new value itself.
void KovaUIUtil::SetGroupAlphaInTime(GameObject* go, float alpha, float time, platform::Ease type,
                                     std::function<void()> callBack) {
  Tween fade = platform::TweenAlpha(QuietGroup(go), alpha, time);
  fade.SetEase(type);
  if (callBack) fade.SetOnComplete(std::move(callBack));
}

Tween KovaUIUtil::DOFade(GameObject* go, float endValue, float duration) {
  return platform::TweenAlpha(QuietGroup(go), endValue, duration);
}

// Multiplies the alphas of enabled groups from the object upwards: 0.5 on the object and 0.8 on
// its parent give 0.4. A group that ignores its parents still counts itself, then ends the walk.
// With no groups the result is 1.
float KovaUIUtil::GetGroupAlpha(GameObject* go) {
  float alpha = 1;
  for (Transform* t = Live(go, "go")->transform(); t != nullptr; t = t->parent()) {
    for (CanvasGroup* group : t->gameObject()->GetComponents<CanvasGroup>()) {
      if (!group->enabled()) continue;
      alpha *= group->alpha();
      if (group->ignoreParentGroups()) return alpha;
    }
  }
  return alpha;
}

// Without children, a single IGray component on the object is changed, and an object that has none
// is left alone.
void KovaUIUtil::SetGray(GameObject* go, bool value, bool includeChildren) {
  Live(go, "go");
  if (!includeChildren) {
    if (IGray* gray = go->GetComponent<IGray>()) gray->SetGray(value);
    return;
  }
  for (IGray* gray : go->GetComponentsInChildren<IGray>(true)) gray->SetGray(value);
}

Canvas* KovaUIUtil::AddCanvas(GameObject* go, int sortingOrder, int sortingLayer) {
  Canvas* canvas = GetOrAdd<Canvas>(go);
  canvas->SetEnabled(true);
  if (canvas->isRootCanvas()) {
    // With no root registered the root rect is empty, and so is the parent of a top-level
    // object: the walk stops there without moving anything. The root itself is never moved
    // under itself.
    RectTransform* rootRect = UIRoot::rootTransform.Get();
    // Climbs to the topmost ancestor and moves that one under the root, so the hierarchy around
    // `go` stays intact. For a canvas inside a panel inside a top-level window, the window is what
    // moves. Reaching the root rect or a direct child of it ends the walk with no move.
    for (Transform* t = go->transform();; t = t->parent()) {
      if (t->parent() == rootRect || t == rootRect) break;
      if (t->parent() == nullptr) {
        AddChild(t->gameObject(), UIRoot::root.Get());
        break;
      }
    }
  }
  // Sorting is applied after the possible move, when the canvas has its final parent.
  canvas->SetOverrideSorting(true);
  canvas->SetSortingOrder(sortingOrder);
  canvas->SetSortingLayerID(sortingLayer);
  // A canvas of its own needs its own raycaster for its graphics to receive pointer input.
  GetOrAdd<platform::GraphicRaycaster>(go)->SetEnabled(true);
  return canvas;
}

void KovaUIUtil::SetSelectedGameObject(GameObject* go) {
  if (platform::EventSystem* system = platform::EventSystem::current()) system->SetSelectedGameObject(go);
}

void KovaUIUtil::ApplayClickEvent(GameObject* go) {
  if (go == nullptr) return;
  for (platform::IPointerClickHandler* handler : go->GetComponentsInChildren<platform::IPointerClickHandler>()) {
    auto* component = dynamic_cast<platform::Component*>(handler);
    // The handlers are collected before the first click is sent, and a click may destroy
    // components later in the list, so each one is checked just before its turn.
    if (component != nullptr && !component->IsAlive()) continue;
    platform::PointerEventData eventData(platform::EventSystem::current());
    // One click, as a real tap reports it: handlers that act on the click count (CClick's click
    // handler wants a count of 1) would otherwise ignore every synthetic click.
    eventData.SetClickCount(1);
    handler->OnPointerClick(eventData);
  }
}

Tween KovaUIUtil::DOWidth(RectTransform* target, float endValue, float duration) {
  return platform::TweenWidth(Live(target, "target"), endValue, duration, true);
}
Tween KovaUIUtil::DOHeight(RectTransform* target, float endValue, float duration) {
  return platform::TweenHeight(Live(target, "target"), endValue, duration, true);
}

// Sets the resulting width itself, whatever the anchors are, rather than a difference from the
// parent's size.
void KovaUIUtil::SetWidth(RectTransform* target, float endValue) {
  Live(target, "target")->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, endValue);
}
void KovaUIUtil::SetHeight(RectTransform* target, float endValue) {
  Live(target, "target")->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, endValue);
}

Vector2 KovaUIUtil::ScreenToLocal(RectTransform* target, const platform::PointerEventData& eventData) {
  Vector2 local;
  platform::RectTransformUtility::ScreenPointToLocalPointInRectangle(*Live(target, "target"), eventData.position(),
                                                                    eventData.pressEventCamera(), local);
  return local;
}

// A bare screen position carries no camera, so the UI root's camera is used; the overload above
// takes the camera from the press event.
Vector2 KovaUIUtil::ScreenToLocal(RectTransform* target, Vector2 screenPos) {
  Vector2 local;
  platform::RectTransformUtility::ScreenPointToLocalPointInRectangle(*Live(target, "target"), screenPos,
                                                                    UIRoot::rootCamera.Get(), local);
  return local;
}

Vector3 KovaUIUtil::ScreenToWorld(RectTransform* target, const platform::PointerEventData& eventData) {
  Vector3 world;
  platform::RectTransformUtility::ScreenPointToWorldPointInRectangle(*Live(target, "target"), eventData.position(),
                                                                    eventData.pressEventCamera(), world);
  return world;
}

Vector3 KovaUIUtil::MultiplyPoint3x4(const platform::Matrix4x4& mat, Vector3 pos) { return mat.MultiplyPoint3x4(pos); }

// True as soon as one of the four corners of `smallRect`, projected to the screen, lies inside
// `bigRect`. The two rects are not interchangeable, since only the corners of the second are
// tested.
bool KovaUIUtil::IsRectOverlaps(platform::Camera* uiCamera, RectTransform* bigRect, RectTransform* smallRect) {
  Live(bigRect, "bigRect");
  worldCorners = Live(smallRect, "smallRect")->GetWorldCorners();
  for (const Vector3& corner : worldCorners) {
    const Vector2 screen = platform::RectTransformUtility::WorldToScreenPoint(uiCamera, corner);
    if (platform::RectTransformUtility::RectangleContainsScreenPoint(*bigRect, screen, uiCamera)) return true;
  }
  return false;
}

bool KovaUIUtil::IsMultiTouch() { return platform::Input::TouchCount() > 1; }

}  // namespace kova
