// The scroll view the scripts and the lists use: edge tests, scrolls to an edge, by a delta and
// to a position (immediate, or tweened over easeTime with ease), clamped to the content unless
// the movement is unrestricted; edge reached/left events, a position-change event, a drag
// callback, and scroll bars that fade out while the view stands still. Main thread. Every
// scroll first stops the one before it: its tween is killed without its completion callback.
#pragma once

#include <functional>

#include "platform/tween.h"
#include "uikit/listener/ui_event_listener.h"
#include "uikit/scroll/c_container.h"

namespace kova {

class CCanvas : public CContainer {
 public:
  using Callback = std::function<void()>;

  CCanvas() = default;

  virtual bool IsTop() const { return verticalNormalizedPosition() >= 1; }
  virtual bool IsBottom() const { return verticalNormalizedPosition() <= 0; }
  virtual bool IsLeft() const { return horizontalNormalizedPosition() <= 0; }
  virtual bool IsRight() const { return horizontalNormalizedPosition() >= 1; }

  // To horizontal 0 and 1, vertical 1 and 0; animated, the tween moves the scroll view's
  // normalized position.
  virtual void ScrollToLeft(bool anim, Callback callback = nullptr);
  virtual void ScrollToRight(bool anim, Callback callback = nullptr);
  virtual void ScrollToTop(bool anim, Callback callback = nullptr);
  virtual void ScrollToBottom(bool anim, Callback callback = nullptr);
  // Moves the content by −delta: a positive y scrolls the content down.
  virtual void Scroll(const platform::Vector2& delta, bool anim, Callback callback = nullptr);
  // To the content's anchored position `newPos`; animated, the tween moves the content.
  virtual void ScrollTo(const platform::Vector2& newPos, bool anim, Callback callback = nullptr);
  // The velocity zeroed, then every tween of the content and of this view killed uncompleted.
  void StopMovement() override;
  platform::Vector2 ClampPosition(const platform::Vector2& pos);

  // Deactivates and destroys (at the end of the frame) every child of the content.
  void Clear();
  int GetChildCount() const { return NumberChildren(); }
  void ClearTopChild(bool needResetContent);

  // Each replaces, or clears, its one handler.
  void AddPositionChange(UIEventListener::Vector2Delegate handler) { _onPositionChange = std::move(handler); }
  void RemovePositionChange() { _onPositionChange = nullptr; }
  void AddDragChange(UIEventListener::ObjectDelegate handler) { _onDragCallBack = std::move(handler); }
  void RemoveDragChange() { _onDragCallBack = nullptr; }
  void AddPositionBound(UIEventListener::BoolDelegate handler) { _onPositionBound = std::move(handler); }
  void RemovePositionBound() { _onPositionBound = nullptr; }

  // true: an edge is reached; false: an edge is left (neither axis nor edge is named).
  virtual void OnPositionBound(bool isEnter);
  // The scroll view's drag step, then the drag handler with no object.
  void OnDrag(platform::PointerEventData& eventData) override;

  bool autoAlphaScrollBar = true;
  platform::Ease ease = platform::Ease::Unset;
  float easeTime = 0.25f;  // seconds

 protected:
  // The position-change handler with the raw position, then the edge events of each axis that
  // scrolls, from the position clamped to [0, 1].
  void OnValueChanged(const platform::Vector2& value) override;
  // The scroll view's step, then the scroll bars' fade: back to 1 while moving faster than
  // 0.01, else 0.03 less per frame.
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  friend void uikit::RegisterTypes();

  void ScrollToNormalized(int axis, float value, bool anim, Callback callback);
  void TestEdge(float current, float& previous);

  float _tempAlpha = 1;
  float _hPreValue = -1;
  float _vPreValue = -1;
  UIEventListener::Vector2Delegate _onPositionChange;
  UIEventListener::BoolDelegate _onPositionBound;
  UIEventListener::ObjectDelegate _onDragCallBack;
};

}  // namespace kova
