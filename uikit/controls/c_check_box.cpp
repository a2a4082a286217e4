/*
 * Relays a toggle's value changes to a chain of handlers. One listener, added in OnInit, leads to
 * OnChange, and SetSelect mutes that path with a flag while it sets the value.
 */
#include "uikit/controls/c_check_box.h"

#include "uikit/agent/kova_ui_agent.h"
#include "uikit/util/kova_ui_util.h"
#include "uikit/util/live_object.h"

namespace kova {

const std::string& CCheckBox::Text() const { return Live(label.Get(), "label")->text(); }
void CCheckBox::SetText(const std::string& value) { Live(label.Get(), "label")->SetText(value); }

void CCheckBox::AddChange(UIEventListener::BoolDelegate fun) {
  if (fun) _onChange.push_back(std::move(fun));
}

void CCheckBox::SetSelect(bool value) {
  // Covers only changes the toggle reports from inside SetIsOn, since the flag drops right after
  // it.
  _ignoreCallBack = true;
  SetIsOn(value);
  _ignoreCallBack = false;
}

// The toggle's own press handling is not called here.
void CCheckBox::OnPointerDown(platform::PointerEventData& /*eventData*/) { KovaUIAgent::PlaySound(_sound); }

void CCheckBox::OnPointerClick(platform::PointerEventData& eventData) {
  if (!KovaUIUtil::IsMultiTouch()) Toggle::OnPointerClick(eventData);
}

void CCheckBox::Awake() {
  Toggle::Awake();
  OnInit();
}

void CCheckBox::OnInit() {
  if (label) labelTransform = label->rectTransform();
  // Goes through the virtual OnChange, so a derived class's override receives the changes too.
  onValueChanged().AddListener([this](bool value) { OnChange(value); });
}

void CCheckBox::OnChange(bool value) {
  if (_ignoreCallBack || _onChange.empty()) return;
  // A copy: a handler may add or remove handlers.
  const std::vector<UIEventListener::BoolDelegate> chain = _onChange;
  for (const auto& handler : chain) handler(value);
}

void CCheckBox::OnDestroy() {
  Toggle::OnDestroy();
  _onChange.clear();
  KovaUIAgent::Dispose(this);
}

}  // namespace kova
