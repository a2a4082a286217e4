// The toolkit's check box: a toggle with a silent setter (SetSelect calls no change handler)
// and a chain of change handlers, a press sound on every press, and clicks ignored under
// several touches. Main thread. Base of the tab button, which overrides SetSelect, OnInit and
// OnChange.
#pragma once

#include <string>
#include <vector>

#include "platform/ui.h"
#include "uikit/listener/ui_event_listener.h"

namespace kova {

namespace uikit {
void RegisterTypes();
}

class CCheckBox : public platform::Toggle {
 public:
  CCheckBox() = default;

  // The label's text; the label must be set.
  const std::string& Text() const;
  void SetText(const std::string& value);
  const std::string& Sound() const { return _sound; }
  void SetSound(const std::string& value) { _sound = value; }
  // Appends to the chain: earlier handlers stay and run first.
  void AddChange(UIEventListener::BoolDelegate fun);
  void RemoveChange() { _onChange.clear(); }

  // isOn set without calling the chain (the toggle's own event and group still see it).
  virtual void SetSelect(bool value);

  void OnPointerDown(platform::PointerEventData& eventData) override;
  void OnPointerClick(platform::PointerEventData& eventData) override;

  // Authored on the template.
  platform::Ref<platform::Text> label;
  platform::Ref<platform::RectTransform> labelTransform;  // set by OnInit

 protected:
  void Awake() override;
  void OnDestroy() override;
  // Keeps the label's rect and listens to the toggle's value changes through OnChange.
  virtual void OnInit();
  virtual void OnChange(bool value);

 private:
  friend void uikit::RegisterTypes();

  std::vector<UIEventListener::BoolDelegate> _onChange;
  bool _ignoreCallBack = false;
  std::string _sound = "normalClick";
};

}  // namespace kova
