/*
 * Keeps an integer between two bounds and in step with a text field. Clicks, held buttons, the end
 * of editing and the setters for value and bounds all lead to ChangeValue, which clamps, rewrites
 * the field and reports a change; SetMinMaxValue alone bypasses it. Start connects the controls,
 * and Update repeats the step while a button is held.
 */
#include "uikit/value/c_num_stepper.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "platform/engine.h"
#include "uikit/util/live_object.h"

namespace kova {

namespace {

constexpr double kRepeatDelay = 0.3;  // seconds a button is held before it repeats

// Callers add in 64 bits first, so 2147483647 + 1 comes back as 2147483647 instead of overflowing.
std::int32_t Saturate(std::int64_t v) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

std::int32_t CNumStepper::ParseInt(const std::string& text) {
  if (text.empty()) return 0;
  const bool negative = text[0] == '-';
  const std::size_t digits = negative ? 1 : 0;
  // A lone minus sign has no digits and reads as 0.
  if (digits == text.size()) return 0;
  for (std::size_t i = digits; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return 0;
  }
  std::int64_t v = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v);
  // Only digits are left by now, so this means too many for 64 bits, and the sign picks the bound.
  // "3000000000" still fits and is saturated below.
  if (error == std::errc::result_out_of_range) {
    return negative ? std::numeric_limits<std::int32_t>::min() : std::numeric_limits<std::int32_t>::max();
  }
  return Saturate(v);
}

CTextInput& CNumStepper::Field() const { return *Live(inputNum.Get(), "inputNum"); }

void CNumStepper::SetMin(int value) {
  _min = value;
  ChangeValue(_value);
}

void CNumStepper::SetMax(int value) {
  _max = value;
  ChangeValue(_value);
}

void CNumStepper::SetMinMaxValue(int min, int max, int defaultValue) {
  _value = defaultValue;
  _min = min;
  _max = max;
  // Shown as given: the field's edit check would put the maximum in its place.
  Field().SetTextWithoutNotify(std::to_string(defaultValue));
}

void CNumStepper::ChangeValue(int newValue) {
  // The minimum is tested first, so a minimum above the maximum wins.
  int clamped = newValue;
  if (clamped < _min) {
    clamped = _min;
  } else if (clamped > _max) {
    clamped = _max;
  }
  // Written even when the value stays the same, so a typed 0 with minimum 1 and value 1 is shown
  // as 1 again.
  Field().SetText(std::to_string(clamped));
  if (clamped == _value) return;
  // Stored before the call, so a handler that reads Value sees the new number.
  _value = clamped;
  DoCallBack(_value);
}

void CNumStepper::DoCallBack(int num) {
  if (_callBack) _callBack(num);
}

void CNumStepper::OnUpClick(platform::PointerEventData& /*eventData*/) {
  ChangeValue(Saturate(static_cast<std::int64_t>(_value) + 1));
}

void CNumStepper::OnDownClick(platform::PointerEventData& /*eventData*/) {
  ChangeValue(Saturate(static_cast<std::int64_t>(_value) - 1));
}

void CNumStepper::OnInputChange(const std::string& value) {
  // Only the text is corrected while typing; the value waits for the end of editing, and a number
  // below the minimum may stand until then.
  if (ParseInt(value) > _max) Field().SetText(std::to_string(_max));
}

void CNumStepper::OnInputSumit(const std::string& /*value*/) { ChangeValue(ParseInt(Field().text())); }

void CNumStepper::Press(int factor) {
  _stepFactor = factor;
  _btnDownTime = platform::Time::time();
}

void CNumStepper::Start() {
  CTextInput& field = Field();
  field.SetInputType(platform::InputField::InputType::Standard);
  field.SetContentType(platform::InputField::ContentType::IntegerNumber);
  field.AddEndEdit([this](const std::string& s) { OnInputSumit(s); });
  field.AddChange([this](const std::string& s) { OnInputChange(s); });
  if (btnMax) btnMax->AddClick([this](platform::PointerEventData&) { ChangeValue(_max); });
  if (btnDown) {
    btnDown->AddMouseDown([this](platform::PointerEventData&) { Press(-1); });
    btnDown->AddMouseUp([this](platform::PointerEventData&) { _stepFactor = 0; });
    btnDown->AddClick([this](platform::PointerEventData& e) { OnDownClick(e); });
  }
  if (btnUp) {
    btnUp->AddClick([this](platform::PointerEventData& e) { OnUpClick(e); });
    btnUp->AddMouseDown([this](platform::PointerEventData&) { Press(+1); });
    btnUp->AddMouseUp([this](platform::PointerEventData&) { _stepFactor = 0; });
  }
  // Runs after the listeners are connected; a value other than -1 set earlier is kept.
  if (_value == -1) ChangeValue(_min);
}

void CNumStepper::Update() {
  if (_stepFactor == 0 || platform::Time::time() - _btnDownTime <= kRepeatDelay) return;
  ChangeValue(Saturate(static_cast<std::int64_t>(_value) + static_cast<std::int64_t>(step) * _stepFactor));
  // At the bound the repeat ends until the next press: 97 with step 5 and maximum 99 gives 99 and
  // stops.
  if ((_value == _max && _stepFactor > 0) || (_value == _min && _stepFactor < 0)) _stepFactor = 0;
}

}  // namespace kova
