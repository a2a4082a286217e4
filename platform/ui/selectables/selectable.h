// Selectable: the base of the UI controls (button, toggle, slider, scroll bar, input field).
// It follows the pointer and the selection into one visual state (disabled, pressed,
// selected, highlighted, normal, in that order of precedence) and shows it by tinting its
// target graphic or swapping its target image's sprite; state changes apply at once (no
// fade over time). Keyboard navigation between selectables is off. Main thread.
#pragma once

#include "platform/math.h"
#include "platform/ui/events/event_handlers.h"
#include "platform/ui/ui_behaviour.h"

namespace kova::platform {

class Selectable : public UIBehaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
 public:
  enum class SelectionState { Normal = 0, Highlighted = 1, Pressed = 2, Selected = 3, Disabled = 4 };

  // The user may operate the control. Turning it off while the control is selected clears
  // the event system's selection.
  bool interactable() const { return interactable_; }
  void SetInteractable(bool interactable);
  // Interactable, active and enabled, and allowed by every enabled canvas group on this
  // object and above it (up to and including one that ignores its parent groups).
  virtual bool IsInteractable() const;

  SelectionState currentSelectionState() const { return state_; }
  // Pointer down (primary button) on the control while interactable, not yet released.
  bool IsPressed() const { return isPointerDown_ && isPointerInside_; }

  // Selects this object in the current event system.
  void Select();

  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;
  void OnPointerEnter(PointerEventData& eventData) override;
  void OnPointerExit(PointerEventData& eventData) override;
  void OnSelect(BaseEventData& eventData) override;
  void OnDeselect(BaseEventData& eventData) override;

 protected:
  Selectable() = default;

  void OnEnable() override;
  void OnDisable() override;
  void OnCanvasGroupChanged() override;
  void OnTransformParentChanged() override;

  // Shows `state`; runs whenever the state changes (and on enable). Overrides run the base
  // first, then add their own look.
  virtual void DoStateTransition(SelectionState state, bool instant);
  // Recomputes the state and shows it when it changed.
  void EvaluateAndTransition(bool instant = false);

 private:
  SelectionState ComputeState() const;
  bool GroupsAllowInteraction() const;

  bool interactable_ = true;
  bool groupsAllowInteraction_ = true;
  bool isPointerInside_ = false;
  bool isPointerDown_ = false;
  bool hasSelection_ = false;
  SelectionState state_ = SelectionState::Normal;
};

}  // namespace kova::platform
