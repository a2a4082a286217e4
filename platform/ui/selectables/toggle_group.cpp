/*
 * Tracks the registered toggles and turns the others off when one goes on. It works through
 * Toggle::Set, which calls back into the group, so loops run over the copy that toggles() returns
 * and listeners may join or leave meanwhile.
 */
#include "platform/ui/selectables/toggle_group.h"

#include <algorithm>

#include "platform/ui/selectables/toggle.h"

namespace kova::platform {

// `toggle` should be registered and already on: each Set(false) here asks AnyTogglesOn, and with
// none found the other toggle would be kept on.
void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool notify) {
  for (Toggle* other : toggles()) {
    if (other != toggle && other->isOn()) other->Set(false, notify, false);
  }
}

void ToggleGroup::RegisterToggle(Toggle* toggle) {
  if (toggle == nullptr) return;
  std::erase_if(toggles_, [](const Ref<Toggle>& t) { return !t; });
  if (std::find(toggles_.begin(), toggles_.end(), Ref<Toggle>(toggle)) == toggles_.end()) toggles_.push_back(toggle);
}

void ToggleGroup::UnregisterToggle(Toggle* toggle) {
  std::erase_if(toggles_, [toggle](const Ref<Toggle>& t) { return !t || t.Get() == toggle; });
}

bool ToggleGroup::AnyTogglesOn() const { return GetFirstActiveToggle() != nullptr; }

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> on;
  for (Toggle* toggle : toggles()) {
    if (toggle->isOn()) on.push_back(toggle);
  }
  return on;
}

Toggle* ToggleGroup::GetFirstActiveToggle() const {
  for (Toggle* toggle : toggles()) {
    if (toggle->isOn()) return toggle;
  }
  return nullptr;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
  // Without this flag, Toggle::Set would keep the last toggle on when allowSwitchOff is false.
  switchingAllOff_ = true;
  for (Toggle* toggle : toggles()) toggle->Set(false, notify, false);
  switchingAllOff_ = false;
}

std::vector<Toggle*> ToggleGroup::toggles() const {
  std::vector<Toggle*> live;
  for (const Ref<Toggle>& t : toggles_) {
    if (Toggle* toggle = t.Get()) live.push_back(toggle);
  }
  return live;
}

}  // namespace kova::platform
