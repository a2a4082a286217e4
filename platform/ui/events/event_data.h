// The records the event system hands to handlers: BaseEventData (selection events, submit,
// cancel, update-selected), AxisEventData (move) and PointerEventData (one per pointer id,
// kept by the event system across frames, so handlers may keep it only within the call).
// Objects in them are held by Refs and read null once destroyed. Main thread.
#pragma once

#include <string>

#include "platform/engine/game_object.h"
#include "platform/math.h"
// The ray caster header completes RaycastResult::module for RaycastResult::isValid.
#include "platform/ui/raycast/base_raycaster.h"

namespace kova::platform {

class Camera;
class EventSystem;

class BaseEventData {
 public:
  explicit BaseEventData(EventSystem* eventSystem);
  virtual ~BaseEventData() = default;

  // Null once that event system is destroyed.
  EventSystem* eventSystem() const;
  // A handler marks the event as dealt with; the event system then sends no move, submit or
  // cancel in the frame whose update-selected event was used.
  bool used() const { return used_; }
  void Use() { used_ = true; }
  void Reset() { used_ = false; }

  // The event system's current selection (null without an event system).
  GameObject* selectedObject() const;
  // Selects through the event system, with this record as the cause.
  void SetSelectedObject(GameObject* selected);

 private:
  Ref<EventSystem> eventSystem_;
  bool used_ = false;
};

enum class MoveDirection { Left = 0, Up = 1, Right = 2, Down = 3, None = 4 };

class AxisEventData : public BaseEventData {
 public:
  using BaseEventData::BaseEventData;

  const Vector2& moveVector() const { return moveVector_; }
  void SetMoveVector(const Vector2& vector) { moveVector_ = vector; }
  MoveDirection moveDir() const { return moveDir_; }
  void SetMoveDir(MoveDirection direction) { moveDir_ = direction; }

 private:
  Vector2 moveVector_;
  MoveDirection moveDir_ = MoveDirection::None;
};

enum class InputButton { Left = 0, Right = 1, Middle = 2 };

// Positions are screen pixels, origin at the bottom left. Pointer ids are the touches' finger
// ids (0 and up); kScrollPointerId is the pointer of injected scroll-wheel events.
class PointerEventData : public BaseEventData {
 public:
  static constexpr int kScrollPointerId = -1;

  using BaseEventData::BaseEventData;

  int pointerId() const { return pointerId_; }
  void SetPointerId(int id) { pointerId_ = id; }
  InputButton button() const { return button_; }
  void SetButton(InputButton button) { button_ = button; }

  const Vector2& position() const { return position_; }
  void SetPosition(const Vector2& position) { position_ = position; }
  // Movement since the last frame's event of this pointer.
  const Vector2& delta() const { return delta_; }
  void SetDelta(const Vector2& delta) { delta_ = delta; }
  const Vector2& pressPosition() const { return pressPosition_; }
  void SetPressPosition(const Vector2& position) { pressPosition_ = position; }
  const Vector2& scrollDelta() const { return scrollDelta_; }
  void SetScrollDelta(const Vector2& delta) { scrollDelta_ = delta; }

  // The hit under the pointer now, and the one it had when it went down.
  const RaycastResult& pointerCurrentRaycast() const { return pointerCurrentRaycast_; }
  void SetPointerCurrentRaycast(const RaycastResult& result) { pointerCurrentRaycast_ = result; }
  const RaycastResult& pointerPressRaycast() const { return pointerPressRaycast_; }
  void SetPointerPressRaycast(const RaycastResult& result) { pointerPressRaycast_ = result; }

  // The cameras of the current hit and of the press hit; null for an overlay canvas (its
  // world space is screen pixels), which is what the conversions take for no camera.
  Camera* enterEventCamera() const;
  Camera* pressEventCamera() const;

  // The object that took the press (the nearest pointer-down handler, else the nearest click
  // handler), null outside a press or once a drag of another object began.
  GameObject* pointerPress() const { return pointerPress_.Get(); }
  void SetPointerPress(GameObject* object) { pointerPress_ = object; }
  // The object hit when the pointer went down, whether or not it handles anything.
  GameObject* rawPointerPress() const { return rawPointerPress_.Get(); }
  void SetRawPointerPress(GameObject* object) { rawPointerPress_ = object; }
  // The object that took the previous press of this pointer (the double-click rule).
  GameObject* lastPress() const { return lastPress_.Get(); }
  void SetLastPress(GameObject* object) { lastPress_ = object; }
  // The object hit now (the hover target).
  GameObject* pointerEnter() const { return pointerEnter_.Get(); }
  void SetPointerEnter(GameObject* object) { pointerEnter_ = object; }
  // The object the drag events of this press go to (the nearest drag handler).
  GameObject* pointerDrag() const { return pointerDrag_.Get(); }
  void SetPointerDrag(GameObject* object) { pointerDrag_ = object; }

  // Presses of the same object within the event system's multi-click time count up: 1 for a
  // single click, 2 for the second press of a double click.
  int clickCount() const { return clickCount_; }
  void SetClickCount(int count) { clickCount_ = count; }
  // Engine unscaled time of the latest press, seconds.
  double clickTime() const { return clickTime_; }
  void SetClickTime(double seconds) { clickTime_ = seconds; }

  bool eligibleForClick() const { return eligibleForClick_; }
  void SetEligibleForClick(bool eligible) { eligibleForClick_ = eligible; }
  bool dragging() const { return dragging_; }
  void SetDragging(bool dragging) { dragging_ = dragging; }
  // A potential-drag handler clears it to begin the drag with the first movement.
  bool useDragThreshold() const { return useDragThreshold_; }
  void SetUseDragThreshold(bool use) { useDragThreshold_ = use; }

  bool IsPointerMoving() const { return delta_.x != 0 || delta_.y != 0; }
  bool IsScrolling() const { return scrollDelta_.x != 0 || scrollDelta_.y != 0; }

  // "<pointer 0 at (10, 20)>" with the press and drag objects, for logs.
  std::string ToString() const;

 private:
  int pointerId_ = 0;
  InputButton button_ = InputButton::Left;
  Vector2 position_;
  Vector2 delta_;
  Vector2 pressPosition_;
  Vector2 scrollDelta_;
  RaycastResult pointerCurrentRaycast_;
  RaycastResult pointerPressRaycast_;
  Ref<GameObject> pointerPress_;
  Ref<GameObject> rawPointerPress_;
  Ref<GameObject> lastPress_;
  Ref<GameObject> pointerEnter_;
  Ref<GameObject> pointerDrag_;
  int clickCount_ = 0;
  double clickTime_ = 0;
  bool eligibleForClick_ = false;
  bool dragging_ = false;
  bool useDragThreshold_ = true;
};

}  // namespace kova::platform
