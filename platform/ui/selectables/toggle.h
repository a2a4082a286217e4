// Toggle: a selectable with an on/off state, optionally in a toggle group. onValueChanged
// fires synchronously on every real change of isOn, from a click, a submit or the setter,
// and not on a set to the current value, with one exception: a click on the toggle that is
// on, in an active group that does not allow switching off, keeps it on and reports on again.
// The group's rules apply while the toggle and its group are active and enabled. Its graphic
// (the check mark) is seen while on: its renderer alpha fades to 1 or 0 over 0.1 s of unscaled
// time (Fade) or at once (None). Main thread.
#pragma once

#include "platform/ui/events/ui_event.h"
#include "platform/ui/selectables/selectable.h"

namespace kova::platform {

class Graphic;
class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler, public ISubmitHandler {
 public:
  enum class ToggleTransition { None = 0, Fade = 1 };

  bool isOn() const { return isOn_; }
  void SetIsOn(bool on) { Set(on, true, false); }
  // The same change, with no value-changed event here (other toggles the group turns off
  // still report theirs).
  void SetIsOnWithoutNotify(bool on) { Set(on, false, false); }

  ToggleGroup* group() const;
  // Joins `group` (null leaves it); a toggle that is on turns the group's other toggles off.
  void SetGroup(ToggleGroup* group);

  // Not kept alive by the toggle.
  Graphic* graphic() const;
  void SetGraphic(Graphic* graphic);
  ToggleTransition toggleTransition() const { return toggleTransition_; }
  void SetToggleTransition(ToggleTransition transition) { toggleTransition_ = transition; }

  UIEvent<bool>& onValueChanged() { return onValueChanged_; }

  // A click with the primary button, or a submit, flips isOn when active and interactable.
  void OnPointerClick(PointerEventData& eventData) override;
  void OnSubmit(BaseEventData& eventData) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class ToggleGroup;
  void Set(bool on, bool notify, bool byClick);
  void Flip();
  // Whether the group's rules hold for this toggle now.
  ToggleGroup* ActiveGroup() const;
  // Shows isOn on the graphic.
  void PlayEffect(bool instant);

  bool isOn_ = false;
  Ref<ToggleGroup> group_;
  Ref<Graphic> graphic_;
  ToggleTransition toggleTransition_ = ToggleTransition::Fade;
  UIEvent<bool> onValueChanged_;
};

}  // namespace kova::platform
