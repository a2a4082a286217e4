/*
 * Gives scripts the five value controls as Lua classes, each built in one chained lua::Class
 * expression on the state passed in. The progress bar, slider and scroll bar share two lambda
 * templates for their number, the stepper has accessors of its own, and the text input works on a
 * string. Each control offers AddChange, and all but the stepper pair it with RemoveChange.
 */
#include "uikit/lua/value_binder.h"

#include "platform/lua.h"
#include "uikit/lua/script_pointer.h"
#include "uikit/value/c_num_stepper.h"
#include "uikit/value/c_progress_bar.h"
#include "uikit/value/c_scroll_bar.h"
#include "uikit/value/c_slider.h"
#include "uikit/value/c_text_input.h"

namespace kova {

namespace lua = platform::lua;

namespace {

// The base's value, which the scripts read (GetValue) and write (SetValue) on these controls.
template <class T>
auto SliderValue() {
  // A pointer to an inherited member carries the base class in its type, so a lambda is used to
  // give the binding a receiver of the bound type T.
  return [](T& self) { return self.value(); };
}
template <class T>
auto SetSliderValue() {
  // T is fixed at compile time, so this calls the SetValue that T declares, or the inherited one
  // if it declares none.
  return [](T& self, float v) { self.SetValue(v); };
}

}  // namespace

void BindValueControls(lua_State* L) {
  // The script base is UIBehaviour although RegisterTypes puts this class over platform::Slider,
  // so a Slider member that scripts need has to be listed here.
  lua::Class<CProgressBar, platform::UIBehaviour>(L, "CProgressBar")
      .Method("GetValue", SliderValue<CProgressBar>())
      .Method("SetValue", SetSliderValue<CProgressBar>())
      .Property("Text", &CProgressBar::Text, &CProgressBar::SetText)
      .Method("AddChange", &CProgressBar::AddChange)
      .Method("RemoveChange", &CProgressBar::RemoveChange)
      .Method("SetValueByTween", &CProgressBar::SetValueByTween)
      .Method("TweenToOffsetValue", &CProgressBar::TweenToOffsetValue)
      .Method("StopTween", &CProgressBar::StopTween)
      .Method("SetEndTweenValue", &CProgressBar::SetEndTweenValue)
      .Method("SetLoopTweenValue", &CProgressBar::SetLoopTweenValue)
      .Field("label", &CProgressBar::label);
  // OnChange is bound beside the handler pair, so a script can call it directly as well as add
  // handlers.
  lua::Class<CSlider, platform::UIBehaviour>(L, "CSlider")
      .Method("GetValue", SliderValue<CSlider>())
      .Method("SetValue", SetSliderValue<CSlider>())
      .Method("AddChange", &CSlider::AddChange)
      .Method("RemoveChange", &CSlider::RemoveChange)
      .Method("OnChange", &CSlider::OnChange);
  // Registered over platform::Scrollbar, not Slider; the two templates still fit because they ask
  // just for value() and SetValue(float).
  lua::Class<CScrollBar, platform::UIBehaviour>(L, "CScrollBar")
      .Method("GetValue", SliderValue<CScrollBar>())
      .Method("SetValue", SetSliderValue<CScrollBar>())
      .Method("AddChange", &CScrollBar::AddChange)
      .Method("RemoveChange", &CScrollBar::RemoveChange)
      .Method("OnChange", &CScrollBar::OnChange);
  // Assigning Value, Min or Max runs the matching setter, whereas step and the button fields are
  // written straight into the member. Strings such as "OnInputSumit" are the names scripts call,
  // so respelling one changes the script interface.
  lua::Class<CNumStepper, platform::UIBehaviour>(L, "CNumStepper")
      .Property("Value", &CNumStepper::Value, &CNumStepper::SetValue)
      .Property("Min", &CNumStepper::Min, &CNumStepper::SetMin)
      .Property("Max", &CNumStepper::Max, &CNumStepper::SetMax)
      .Method("SetMinMaxValue", &CNumStepper::SetMinMaxValue)
      .Method("AddChange", &CNumStepper::AddChange)
      .Method("ChangeValue", &CNumStepper::ChangeValue)
      .Method("DoCallBack", &CNumStepper::DoCallBack)
      .Method("OnUpClick", ScriptPointerStep<CNumStepper, &CNumStepper::OnUpClick>())
      .Method("OnDownClick", ScriptPointerStep<CNumStepper, &CNumStepper::OnDownClick>())
      .Method("OnInputChange", &CNumStepper::OnInputChange)
      .Method("OnInputSumit", &CNumStepper::OnInputSumit)
      .Field("btnDown", &CNumStepper::btnDown)
      .Field("btnUp", &CNumStepper::btnUp)
      .Field("btnMax", &CNumStepper::btnMax)
      .Field("inputNum", &CNumStepper::inputNum)
      .Field("step", &CNumStepper::step);
  // Change, submit, end-edit and focus handlers each have an add and a remove, and a script that
  // adds one should remove it with the call of the same kind.
  lua::Class<CTextInput, platform::UIBehaviour>(L, "CTextInput")
      .Method("GetText", [](CTextInput& self) { return self.text(); })
      .Method("SetText", [](CTextInput& self, const std::string& v) { self.SetText(v); })
      .Method("AddChange", &CTextInput::AddChange)
      .Method("RemoveChange", &CTextInput::RemoveChange)
      .Method("AddSubmit", &CTextInput::AddSubmit)
      .Method("RemoveSubmit", &CTextInput::RemoveSubmit)
      .Method("AddEndEdit", &CTextInput::AddEndEdit)
      .Method("RemoveEndEdit", &CTextInput::RemoveEndEdit)
      .Method("AddFocus", &CTextInput::AddFocus)
      .Method("RemoveFocus", &CTextInput::RemoveFocus)
      .Method("Clear", &CTextInput::Clear)
      .Method("SetPlaceholder", &CTextInput::SetPlaceholder)
      .Method("OnChange", &CTextInput::OnChange)
      .Method("OnEndEdit", &CTextInput::OnEndEdit);
}

}  // namespace kova
