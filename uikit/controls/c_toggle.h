// An animated on/off switch: the knobs slide and the backgrounds fade over `duration` seconds.
// Clicking flips it and calls the one change handler; SetSelect jumps to the end state without
// calling it. Main thread. The four graphics come from the template and must all be set.
#pragma once

#include "platform/ui.h"
#include "uikit/listener/ui_event_listener.h"

namespace kova {

class CToggle : public platform::UIBehaviour,
                public platform::IPointerDownHandler,
                public platform::IPointerUpHandler,
                public platform::IPointerClickHandler {
 public:
  CToggle() = default;

  bool IsOn() const { return _isOn; }
  // A change calls the handler, then animates.
  void SetIsOn(bool value);
  void SetSelect(bool isOn);
  void AddChange(UIEventListener::BoolDelegate func) { _changeFunc = std::move(func); }

  void DoStateTween();
  void DoOnTween();
  void DoOffTween();
  // Completes every running tween of the knobs and the off background.
  void DoKill();

  void OnPointerDown(platform::PointerEventData& /*eventData*/) override {}
  void OnPointerUp(platform::PointerEventData& /*eventData*/) override {}
  void OnPointerClick(platform::PointerEventData& eventData) override;

  // Authored on the template.
  platform::Ref<platform::Graphic> offBg;
  platform::Ref<platform::Graphic> offFront;
  platform::Ref<platform::Graphic> onBg;  // never animated: shows where offBg fades out
  platform::Ref<platform::Graphic> onFront;
  float duration = 0.3f;  // seconds

 protected:
  void Awake() override;

 private:
  bool _isOn = false;
  float _width = 0;
  float _height = 0;
  platform::Vector3 _offSrcPosition;
  platform::Vector3 _onSrcPosition;
  UIEventListener::BoolDelegate _changeFunc;
};

}  // namespace kova
