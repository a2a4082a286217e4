/*
 * Shows a modal message box and routes its button clicks to the caller's handlers. The first Show
 * builds the box and attaches one listener per button; later calls reuse it and replace texts,
 * visible buttons and handlers. Clicks arrive in OnClickBtn, which hides the box and picks the
 * handler by comparing the clicked object with the buttons.
 */
#include "boot/screens/system_alert.h"

#include "boot/main/first_res_manager.h"
#include "foundation/game_object_util_plugin.h"
#include "foundation/lang_util_first.h"

namespace kova {
namespace {

using namespace platform;

template <class T>
T* Child(GameObject* root, std::string_view name, std::string_view type) {
  // Yields null for a missing part as well as for one of another type; callers test before use.
  return dynamic_cast<T*>(GameObjectUtil_Plugin::GetChildComponent(root->transform(), name, type));
}

}  // namespace

void SystemAlert::CreateAlert() {
  GameObject* alert = Single<FirstResManager>::Instance()->GetInstance("SystemAlert");
  if (alert == nullptr) return;
  _alert = alert;
  if (GameObject* uiRoot = GameObject::Find("UIRoot")) alert->transform()->SetParent(uiRoot->transform(), true);
  alert->transform()->SetLocalPosition({0, 0, 0});
  alert->transform()->SetLocalRotation(Quaternion::Identity());
  alert->transform()->SetLocalScale({1, 1, 1});
  _centerLabel = Child<Text>(alert, "Txt_Center", "Text");
  _btnSure = Child<Button>(alert, "Btn_Sure", "Button");
  _btnCancel = Child<Button>(alert, "Btn_Cancel", "Button");
  _btnCenter = Child<Button>(alert, "Btn_Center", "Button");
  _btnSureLabel = Child<Text>(alert, "TxtSure", "Text");
  _btnCancelLabel = Child<Text>(alert, "TxtCancel", "Text");
  _btnCenterLabel = Child<Text>(alert, "TxtCenter", "Text");
  for (Button* button : {_btnSure.Get(), _btnCancel.Get(), _btnCenter.Get()}) {
    if (button == nullptr) continue;
    Ref<GameObject> clicked = button->gameObject();
    // The listener captures `this`, so its id is kept with the button for OnDestroy to remove it.
    _listeners.emplace_back(button, button->onClick().AddListener([this, clicked] { OnClickBtn(clicked.Get()); }));
  }
}

void SystemAlert::Show(const std::string& msg, Action sure, Action cancel, const std::string& sureLabel,
                       const std::string& cancelLabel, bool onlySure, TextAnchor align) {
  if (!_alert) CreateAlert();
  // Without a built box the call ends here: the new handlers are not stored and neither of them
  // will run.
  if (!_alert) return;
  _alert->SetActive(true);
  _alert->transform()->SetAsLastSibling();
  _alert->transform()->SetLocalPosition({0, 0, 0});
  _sureHandler = std::move(sure);
  _canCelHandler = std::move(cancel);
  if (_centerLabel) {
    _centerLabel->SetText(msg);
    _centerLabel->SetAlignment(align);
  }
  if (_btnSure) _btnSure->gameObject()->SetActive(!onlySure);
  if (_btnCancel) _btnCancel->gameObject()->SetActive(!onlySure);
  if (_btnCenter) _btnCenter->gameObject()->SetActive(onlySure);
  if (_btnSureLabel) _btnSureLabel->SetText(sureLabel);
  // The sure caption goes to both buttons, as onlySure decides which of them is visible.
  if (_btnCenterLabel) _btnCenterLabel->SetText(sureLabel);
  if (_btnCancelLabel) _btnCancelLabel->SetText(cancelLabel);
}

void SystemAlert::Show(const std::string& msg, Action sure, const std::string& label) {
  // The cancel caption is set on a button that onlySure keeps hidden.
  Show(msg, std::move(sure), nullptr, label, std::string(LangUtilFirst::LANG_CANCEL), true, TextAnchor::MiddleCenter);
}

void SystemAlert::LuaShow(const std::string& msg) { Show(msg, nullptr, std::string(LangUtilFirst::LANG_SURE)); }

void SystemAlert::Hide() {
  if (_alert) _alert->SetActive(false);
}

void SystemAlert::OnClickBtn(GameObject* go) {
  // Hiding comes before the handler; the other way round, an alert shown by the handler would be
  // closed again at once.
  Hide();
  // Anything other than the sure or centre button, including null, counts as cancel.
  const bool sure = go != nullptr && ((_btnSure && go == _btnSure->gameObject()) ||
                                      (_btnCenter && go == _btnCenter->gameObject()));
  // A copy: the handler may show the alert again with new handlers.
  Action handler = sure ? _sureHandler : _canCelHandler;
  if (handler) handler();
}

void SystemAlert::OnDestroy() {
  for (auto& [button, id] : _listeners) {
    // A button already destroyed is skipped, as its Ref is then empty.
    if (button) button->onClick().RemoveListener(id);
  }
  _listeners.clear();
}

}  // namespace kova
