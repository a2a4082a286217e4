// SystemAlert: the modal alert box (a message with sure and cancel buttons, or one centre
// button), built on first show from the start-up template "SystemAlert" under "UIRoot" and
// drawn above its siblings. A click hides the alert first, then calls its handler; handlers
// stay until the next Show. Reached by native code and the scripts (C_SysAlert). Main thread.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/single.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"
#include "platform/ui/graphics/text.h"
#include "platform/ui/selectables/button.h"
#include "platform/ui/text_generator.h"

namespace kova {

class SystemAlert : public Single<SystemAlert> {
 public:
  using Action = std::function<void()>;

  // onlySure false: sure and cancel buttons; true: the centre button alone. The sure and
  // centre buttons are captioned `sureLabel`, cancel `cancelLabel`. Either handler may be empty.
  void Show(const std::string& msg, Action sure, Action cancel, const std::string& sureLabel,
            const std::string& cancelLabel, bool onlySure, platform::TextAnchor align);
  // One centre button captioned `label`, no cancel handler, middle-centre message.
  void Show(const std::string& msg, Action sure, const std::string& label);
  // One centre button "确定" that only closes the alert.
  void LuaShow(const std::string& msg);
  void Hide();

  // The built alert and its parts (tests read them); null before the first show.
  platform::GameObject* alert() const { return _alert.Get(); }
  platform::Text* centerLabel() const { return _centerLabel.Get(); }
  platform::Button* btnSure() const { return _btnSure.Get(); }
  platform::Button* btnCancel() const { return _btnCancel.Get(); }
  platform::Button* btnCenter() const { return _btnCenter.Get(); }
  platform::Text* btnSureLabel() const { return _btnSureLabel.Get(); }
  platform::Text* btnCancelLabel() const { return _btnCancelLabel.Get(); }
  platform::Text* btnCenterLabel() const { return _btnCenterLabel.Get(); }

  // A button's click: Hide(), then the sure handler for sure or centre, else the cancel handler.
  void OnClickBtn(platform::GameObject* go);
  // Single::DestroyInstance: the built alert outlives this object, so its click listeners go.
  void OnDestroy();

 private:
  void CreateAlert();

  platform::Ref<platform::GameObject> _alert;
  platform::Ref<platform::Text> _centerLabel;
  platform::Ref<platform::Button> _btnSure, _btnCancel, _btnCenter;
  platform::Ref<platform::Text> _btnSureLabel, _btnCancelLabel, _btnCenterLabel;
  Action _sureHandler;
  Action _canCelHandler;
  std::vector<std::pair<platform::Ref<platform::Button>, platform::UIListenerId>> _listeners;
};

}  // namespace kova
