// An integer stepper: minus, plus and maximum buttons around an integer text field, with
// hold-to-repeat (after 0.3 s, one step per frame up to the bound). Main thread. `inputNum` is
// required (ArgumentNullException without it); the buttons are optional.
// Choices: a text beyond the 32-bit range reads as the nearest 32-bit bound; the clamp tests the
// minimum first (min above max gives min); a step never overflows (it saturates).
#pragma once

#include <cstdint>
#include <string>

#include "platform/ui.h"
#include "uikit/controls/c_button.h"
#include "uikit/listener/ui_event_listener.h"
#include "uikit/value/c_text_input.h"

namespace kova {

class CNumStepper : public platform::UIBehaviour {
 public:
  CNumStepper() = default;

  int Value() const { return _value; }
  void SetValue(int value) { ChangeValue(value); }
  int Min() const { return _min; }
  void SetMin(int value);
  int Max() const { return _max; }
  void SetMax(int value);
  // Stores all three and shows the default; no clamp, no handler call (not even the field's).
  void SetMinMaxValue(int min, int max, int defaultValue);
  void AddChange(UIEventListener::IntDelegate callback) { _callBack = std::move(callback); }

  // Clamps, shows the clamped value, and calls the handler when the value changed.
  void ChangeValue(int newValue);
  void DoCallBack(int num);
  void OnUpClick(platform::PointerEventData& eventData);
  void OnDownClick(platform::PointerEventData& eventData);
  // Each edit: a number above the maximum is replaced by the maximum.
  void OnInputChange(const std::string& value);
  // End of editing: the field's number (0 when it is none) through ChangeValue.
  void OnInputSumit(const std::string& value);

  // The integer a text reads as: 0 when it is not one, the nearest 32-bit bound beyond them.
  static std::int32_t ParseInt(const std::string& text);

  platform::Ref<CButton> btnDown;
  platform::Ref<CButton> btnUp;
  platform::Ref<CButton> btnMax;
  platform::Ref<CTextInput> inputNum;
  int step = 1;

 protected:
  void Start() override;
  void Update() override;

 private:
  friend void uikit::RegisterTypes();

  CTextInput& Field() const;
  void Press(int factor);

  UIEventListener::IntDelegate _callBack;
  int _value = -1;
  int _min = 1;
  int _max = 99;
  int _stepFactor = 0;
  double _btnDownTime = 0;
};

}  // namespace kova
