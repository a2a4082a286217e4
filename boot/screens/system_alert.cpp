#include "boot/screens/system_alert.h"

#include "boot/screens/start_screen_parts.h"
#include "foundation/lang_util_first.h"

namespace kova {

using namespace platform;

void SystemAlert::CreateAlert() {
  GameObject* alert = InstantiateUnderUIRoot("SystemAlert");
  if (alert == nullptr) return;
  _alert = alert;
  alert->transform()->SetLocalRotation(Quaternion::Identity());
  _centerLabel = ChildComponent<Text>(alert, "Txt_Center", "Text");
  _btnSure = ChildComponent<Button>(alert, "Btn_Sure", "Button");
  _btnCancel = ChildComponent<Button>(alert, "Btn_Cancel", "Button");
  _btnCenter = ChildComponent<Button>(alert, "Btn_Center", "Button");
  _btnSureLabel = ChildComponent<Text>(alert, "TxtSure", "Text");
  _btnCancelLabel = ChildComponent<Text>(alert, "TxtCancel", "Text");
  _btnCenterLabel = ChildComponent<Text>(alert, "TxtCenter", "Text");
  for (Button* button : {_btnSure.Get(), _btnCancel.Get(), _btnCenter.Get()}) {
    if (button == nullptr) continue;
    Ref<GameObject> clicked = button->gameObject();
    _listeners.emplace_back(button, button->onClick().AddListener([this, clicked] { OnClickBtn(clicked.Get()); }));
  }
}

void SystemAlert::Show(const std::string& msg, Action sure, Action cancel, const std::string& sureLabel,
                       const std::string& cancelLabel, bool onlySure, TextAnchor align) {
  if (!_alert) CreateAlert();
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
  if (_btnCenterLabel) _btnCenterLabel->SetText(sureLabel);
  if (_btnCancelLabel) _btnCancelLabel->SetText(cancelLabel);
}

void SystemAlert::Show(const std::string& msg, Action sure, const std::string& label) {
  Show(msg, std::move(sure), nullptr, label, std::string(LangUtilFirst::LANG_CANCEL), true, TextAnchor::MiddleCenter);
}

void SystemAlert::LuaShow(const std::string& msg) { Show(msg, nullptr, std::string(LangUtilFirst::LANG_SURE)); }

void SystemAlert::Hide() {
  if (_alert) _alert->SetActive(false);
}

void SystemAlert::OnClickBtn(GameObject* go) {
  Hide();
  const bool sure = go != nullptr && ((_btnSure && go == _btnSure->gameObject()) ||
                                      (_btnCenter && go == _btnCenter->gameObject()));
  // A copy: the handler may show the alert again with new handlers.
  Action handler = sure ? _sureHandler : _canCelHandler;
  if (handler) handler();
}

void SystemAlert::OnDestroy() {
  for (auto& [button, id] : _listeners) {
    if (button) button->onClick().RemoveListener(id);
  }
  _listeners.clear();
}

}  // namespace kova
