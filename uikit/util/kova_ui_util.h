// Stateless operations the widgets, the scripts and the host's presentation code share: objects
// on the UI layer, re-parenting, layers, group alpha and fades, gray, own sorting canvases,
// selection, synthetic clicks, sizes and size tweens, coordinate conversions, overlap and
// multi-touch tests. Main thread only; every object argument must be live (ApplayClickEvent
// alone takes null, and parents and cameras may be empty): a missing one raises
// ArgumentNullException, so a script's nil or destroyed object is an error, never followed.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "platform/engine.h"
#include "platform/math.h"
#include "platform/render.h"
#include "platform/tween.h"
#include "platform/ui.h"

namespace kova {

class CButtonEffect;
class CPanel;

class KovaUIUtil {
 public:
  KovaUIUtil() = default;

  // The engine's UI layer, on which every object made here lives.
  static constexpr int kUILayer = 5;
  // The name CreateGameObject gives when none is given.
  static constexpr const char* kDefaultObjectName = "GameObject";

  // A new object `name` on the UI layer with a rect transform, under `parentObj` (required:
  // null raises ArgumentNullException), with zero local rotation and position and scale one.
  static platform::RectTransform* CreateGameObject(platform::GameObject* parentObj, const std::string& name = {});
  // Stretches `trans` over its parent: pivot in the middle, anchors (0, 0) to (1, 1), no offsets.
  static void AutoSize(platform::RectTransform* trans);
  // `child` under `parent` (keeping its anchored layout), then zero local rotation and position
  // and scale one.
  static void AddChild(platform::Transform* child, platform::Transform* parent);
  static void AddChild(platform::GameObject* child, platform::GameObject* parent);
  // Gives `childB` the sibling place of `childA`, then `childA` the former place of `childB`:
  // a swap when they share a parent.
  static void SwapChildIndex(platform::Transform* childA, platform::Transform* childB);
  // `go` and every descendant, parents before children.
  static void SetLayer(platform::GameObject* go, int layer);

  // Each of these gets the object's group-alpha component, adding one when it has none.
  // Ray-cast blocking and interactability of what is under `go`.
  static void EnableEvent(platform::GameObject* go, bool enable, bool interactable = true);
  // Kills the group's tweens (without completing them) and sets its alpha.
  static void SetGroupAlpha(platform::GameObject* go, float alpha);
  // Kills the group's tweens and fades its alpha to `alpha` over `time` seconds with the ease
  // `type`; `callBack`, when given, runs once the fade completes (not when it is killed).
  static void SetGroupAlphaInTime(platform::GameObject* go, float alpha, float time,
                                  platform::Ease type = platform::Ease::Linear, std::function<void()> callBack = {});
  // Kills the group's tweens and returns the fade of its alpha, for further settings.
  static platform::Tween DOFade(platform::GameObject* go, float endValue, float duration);

  // The alpha `go` is seen with: the product of the alphas of the enabled group-alpha components
  // on it and its ancestors, stopping after one that ignores its parent groups. A disabled group
  // does not fade what is under it, so it is passed over like an object without one.
  static float GetGroupAlpha(platform::GameObject* go);

  // With `includeChildren`, every IGray component of `go` and of all its descendants, inactive
  // ones included; without, the first IGray component of `go` only (none: nothing happens).
  static void SetGray(platform::GameObject* go, bool value, bool includeChildren = true);

  // Gives `go` its own enabled canvas with override sorting at `sortingOrder` and the sorting
  // layer id `sortingLayer` (set even when a canvas was there), and an enabled graphic ray
  // caster. When that canvas is a root canvas, the top-level object above `go` is put under
  // the UI root (AddChild), unless `go` is already inside the root's rect; without a
  // registered root nothing is moved.
  static platform::Canvas* AddCanvas(platform::GameObject* go, int sortingOrder, int sortingLayer = 0);

  // The object's press effect, added when missing, enabled.
  static CButtonEffect* AddButtonEffect(platform::GameObject* gameObject);
  // The first panel on `go` or, going up, on one of its ancestors; null when none.
  static CPanel* GetCPanel(platform::GameObject* go);
  // That panel's sorting order, 0 without a panel.
  static int GetCPanelOrder(platform::GameObject* go);

  // The current event system's selection; without an event system nothing happens.
  static void SetSelectedGameObject(platform::GameObject* go);
  // A click, each with a fresh pointer event of the current event system carrying a click count
  // of 1 (a single tap), to every click
  // handler on `go` and on its descendants that are active, in component order. A handler
  // destroyed by an earlier one in the same call is skipped. Null `go`: nothing happens.
  static void ApplayClickEvent(platform::GameObject* go);

  // A tween of the rect's width (height) from its current value to `endValue` over `duration`
  // seconds, set with the current anchors and snapped to whole numbers; its target is the
  // rect, so killing the rect's tweens stops it.
  static platform::Tween DOWidth(platform::RectTransform* target, float endValue, float duration);
  static platform::Tween DOHeight(platform::RectTransform* target, float endValue, float duration);
  // The rect's width (height), set with the current anchors.
  static void SetWidth(platform::RectTransform* target, float endValue);
  static void SetHeight(platform::RectTransform* target, float endValue);

  // The event's pointer position in `target`'s own space, through the event's press camera;
  // (0, 0) when the point cannot be projected onto the rect's plane.
  static platform::Vector2 ScreenToLocal(platform::RectTransform* target, const platform::PointerEventData& eventData);
  // A screen point in `target`'s own space, through the UI root's camera (an empty one counts
  // as an overlay canvas); (0, 0) when it cannot be projected.
  static platform::Vector2 ScreenToLocal(platform::RectTransform* target, platform::Vector2 screenPos);
  // The event's pointer position as a world point on `target`'s plane; (0, 0, 0) when it
  // cannot be projected.
  static platform::Vector3 ScreenToWorld(platform::RectTransform* target, const platform::PointerEventData& eventData);
  // `pos` through the rotation, scale and translation of `mat`; no projection.
  static platform::Vector3 MultiplyPoint3x4(const platform::Matrix4x4& mat, platform::Vector3 pos);

  // Whether a corner of `smallRect` (lower left, upper left, upper right, lower right, in that
  // order) falls inside `bigRect` on `uiCamera`'s screen. A big rect wholly inside the small
  // one, with no small corner in it, is not an overlap. Allocates nothing.
  static bool IsRectOverlaps(platform::Camera* uiCamera, platform::RectTransform* bigRect,
                             platform::RectTransform* smallRect);

  // More than one touch this frame, as the engine counts them: a finger lifted in this frame
  // still counts, so the release of the second finger is still a multi-touch event.
  static bool IsMultiTouch();

 private:
  // IsRectOverlaps' scratch corners, shared by every call: main thread only.
  static inline std::array<platform::Vector3, 4> worldCorners{};
};

}  // namespace kova
