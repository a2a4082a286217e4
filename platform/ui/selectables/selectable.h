// Selectable: the base of the UI controls (button, toggle, slider, scroll bar, input field).
// It follows the pointer and the selection into one visual state (disabled, pressed,
// selected, highlighted, normal, in that order of precedence) and shows it on its target
// graphic: a colour tint fades the graphic's renderer colour (Graphic::CrossFadeColor, so
// the graphic's own colour stays what scripts set) over colors().fadeDuration of unscaled
// time; a sprite swap shows the state's sprite as the target image's override sprite (none
// for the normal state, or where the state has no sprite). Enabling, disabling and a new
// target show the state at once. Keyboard navigation between selectables is off. A press
// selects a selectable by the event system's rule (the nearest select handler), interactable
// or not; one that is not shows the disabled state all the same. Main thread.
#pragma once

#include "platform/math.h"
#include "platform/render/sprite.h"
#include "platform/ui/events/event_handlers.h"
#include "platform/ui/ui_behaviour.h"

namespace kova::platform {

class Graphic;
class Image;

// The tints of the states, each times colorMultiplier.
struct ColorBlock {
  Color normalColor = Color::White();
  Color highlightedColor = {0.95f, 0.95f, 0.95f, 1};
  Color pressedColor = {0.8f, 0.8f, 0.8f, 1};
  Color selectedColor = {0.95f, 0.95f, 0.95f, 1};
  Color disabledColor = {0.8f, 0.8f, 0.8f, 0.5f};
  float colorMultiplier = 1;
  float fadeDuration = 0.1f;  // seconds
};

// The sprites of the states; the normal state shows the image's own sprite.
struct SpriteState {
  Ref<Sprite> highlightedSprite;
  Ref<Sprite> pressedSprite;
  Ref<Sprite> selectedSprite;
  Ref<Sprite> disabledSprite;
};

class Selectable : public UIBehaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
 public:
  enum class SelectionState { Normal = 0, Highlighted = 1, Pressed = 2, Selected = 3, Disabled = 4 };
  enum class Transition { None = 0, ColorTint = 1, SpriteSwap = 2 };

  Transition transition() const { return transition_; }
  void SetTransition(Transition transition);
  const ColorBlock& colors() const { return colors_; }
  void SetColors(const ColorBlock& colors);
  const SpriteState& spriteState() const { return spriteState_; }
  void SetSpriteState(const SpriteState& sprites);
  // Not kept alive by the selectable.
  Graphic* targetGraphic() const;
  void SetTargetGraphic(Graphic* graphic);
  // The target graphic when it is an image.
  Image* image() const;

  // The user may operate the control. Turning it off while the control is selected clears
  // the event system's selection.
  bool interactable() const { return interactable_; }
  void SetInteractable(bool interactable);
  // Interactable, active and enabled, and allowed by every enabled canvas group on this
  // object and above it (up to and including one that ignores its parent groups).
  virtual bool IsInteractable() const;

  SelectionState currentSelectionState() const { return state_; }
  // A press (primary button) that began while interactable is held and over the control.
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
  // The target image shows `sprite` in place of its own; null gives it its own back.
  void DoSpriteSwap(Sprite* sprite);

 private:
  SelectionState ComputeState() const;
  bool GroupsAllowInteraction() const;

  Transition transition_ = Transition::ColorTint;
  ColorBlock colors_;
  SpriteState spriteState_;
  Ref<Graphic> targetGraphic_;
  bool interactable_ = true;
  bool groupsAllowInteraction_ = true;
  bool isPointerInside_ = false;
  bool isPointerDown_ = false;
  bool hasSelection_ = false;
  SelectionState state_ = SelectionState::Normal;
};

}  // namespace kova::platform
