// ToggleGroup: keeps at most one of its toggles on. Toggles join through Toggle::SetGroup
// and count while they are active and enabled. Without allowSwitchOff (the default) a click
// cannot turn the last toggle off, but nothing forces a toggle on: a group may have none on
// (at start, or after SetAllTogglesOff). Main thread.
#pragma once

#include <vector>

#include "platform/ui/ui_behaviour.h"

namespace kova::platform {

class Toggle;

class ToggleGroup : public UIBehaviour {
 public:
  bool allowSwitchOff() const { return allowSwitchOff_; }
  void SetAllowSwitchOff(bool allow) { allowSwitchOff_ = allow; }

  // Turns every other toggle of the group off (each reporting its change when `notify`).
  void NotifyToggleOn(Toggle* toggle, bool notify = true);
  void RegisterToggle(Toggle* toggle);
  void UnregisterToggle(Toggle* toggle);

  bool AnyTogglesOn() const;
  // The group's toggles that are on (at most one, unless changed without the group's rules).
  std::vector<Toggle*> ActiveToggles() const;
  Toggle* GetFirstActiveToggle() const;
  // Every toggle off, also where switching off is not allowed.
  void SetAllTogglesOff(bool notify = true);
  // The toggles that joined, in order.
  std::vector<Toggle*> toggles() const;

 private:
  friend class Toggle;
  std::vector<Ref<Toggle>> toggles_;
  bool allowSwitchOff_ = false;
  bool switchingAllOff_ = false;
};

}  // namespace kova::platform
