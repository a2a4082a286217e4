/*
 * Exposes the basic controls to Lua, with one independent registration chain per class. Each chain
 * names the platform base class, whose members the scripts get by inheritance, and then adds the
 * control's own. The strings are the contract with the scripts: a C++ member can be renamed freely
 * as long as its string stays, but a changed string breaks each script that uses it.
 */
#include "uikit/lua/control_binder.h"

#include "platform/lua.h"
#include "uikit/controls/c_button.h"
#include "uikit/controls/c_button_effect.h"
#include "uikit/controls/c_check_box.h"
#include "uikit/controls/c_panel.h"
#include "uikit/controls/c_toggle.h"
#include "uikit/lua/script_pointer.h"

namespace kova {

namespace lua = platform::lua;

void BindControls(lua_State* L) {
  // Four handler installers (click, double click, mouse down, mouse up) go through the
  // ScriptPointerSetter adapter; the long click, exit and time protect installers are bound
  // directly. Keep a new handler in the group that fits its signature. SelfTransform has no setter
  // and is read-only for scripts. Width, Height and Size are properties, so assigning one runs the
  // button's own setter and not a plain write.
  lua::Class<CButton, platform::UIBehaviour>(L, "CButton")
      .Property("IsEnabled", &CButton::IsEnabled, &CButton::SetIsEnabled)
      .Property("OpenButtonEffect", &CButton::OpenButtonEffect, &CButton::SetOpenButtonEffect)
      .Property("Text", &CButton::Text, &CButton::SetText)
      .Property("Sound", &CButton::Sound, &CButton::SetSound)
      .Property("SelfTransform", &CButton::SelfTransform)
      .Property("Width", &CButton::Width, &CButton::SetWidth)
      .Property("Height", &CButton::Height, &CButton::SetHeight)
      .Property("Size", &CButton::Size, &CButton::SetSize)
      .Method("AddClick", ScriptPointerSetter<CButton, &CButton::AddClick>())
      .Method("RemoveClick", &CButton::RemoveClick)
      .Method("AddDoubleClick", ScriptPointerSetter<CButton, &CButton::AddDoubleClick>())
      .Method("RemoveDoubleClick", &CButton::RemoveDoubleClick)
      .Method("AddMouseDown", ScriptPointerSetter<CButton, &CButton::AddMouseDown>())
      .Method("RemoveMouseDown", &CButton::RemoveMouseDown)
      .Method("AddMouseUp", ScriptPointerSetter<CButton, &CButton::AddMouseUp>())
      .Method("RemoveMouseUp", &CButton::RemoveMouseUp)
      .Method("AddLongClick", &CButton::AddLongClick)
      .Method("RemoveLongClick", &CButton::RemoveLongClick)
      .Method("AddFirstLongClick", &CButton::AddFirstLongClick)
      .Method("RemoveFirstLongClick", &CButton::RemoveFirstLongClick)
      .Method("AddPointExitCallBack", &CButton::AddPointExitCallBack)
      .Method("RemovePointExitCallBack", &CButton::RemovePointExitCallBack)
      .Method("AddTimeProtectCallBack", &CButton::AddTimeProtectCallBack)
      .Method("RemoveTimeProtectCallBack", &CButton::RemoveTimeProtectCallBack)
      .Method("ShowRedTip", &CButton::ShowRedTip)
      .Method("ClearCD", &CButton::ClearCD)
      .Method("ClearDownTag", &CButton::ClearDownTag)
      .Field("label", &CButton::label)
      .Field("icon", &CButton::icon)
      .Field("redTip", &CButton::redTip)
      .Field("isCanSetGray", &CButton::isCanSetGray)
      .Field("clickTimeProtect", &CButton::clickTimeProtect)
      .Field("longClickThreshold", &CButton::longClickThreshold)
      .Field("labelNormalColor", &CButton::labelNormalColor)
      .Field("labelPressedColor", &CButton::labelPressedColor)
      .Field("labelDisableColor", &CButton::labelDisableColor)
      .Field("normaleMark", &CButton::normaleMark)
      .Field("pressedMark", &CButton::pressedMark)
      .Field("disableMark", &CButton::disableMark)
      .Field("clickSound", &CButton::clickSound);

  // Only fields are bound, so a script write changes the stored value and runs no code of the
  // effect. The base is Behaviour, not UIBehaviour as for the other controls here.
  lua::Class<CButtonEffect, platform::Behaviour>(L, "CButtonEffect")
      .Field("orginScale", &CButtonEffect::orginScale)
      .Field("pressDownTime", &CButtonEffect::pressDownTime)
      .Field("pressDownScale", &CButtonEffect::pressDownScale)
      .Field("pressDownEase", &CButtonEffect::pressDownEase)
      .Field("pressUpTime", &CButtonEffect::pressUpTime)
      .Field("pressUpScale", &CButtonEffect::pressUpScale)
      .Field("pressUpEase", &CButtonEffect::pressUpEase);

  // canvas and graphicRaycaster have a getter alone: scripts may use the returned objects but
  // cannot replace them through the panel. SortingOrder and IgnoreReversedGraphics have setters,
  // so a change made through the panel passes through its code.
  lua::Class<CPanel, platform::UIBehaviour>(L, "CPanel")
      .Property("canvas", &CPanel::canvas)
      .Property("graphicRaycaster", &CPanel::graphicRaycaster)
      .Property("SortingOrder", &CPanel::SortingOrder, &CPanel::SetSortingOrder)
      .Property("IgnoreReversedGraphics", &CPanel::IgnoreReversedGraphics, &CPanel::SetIgnoreReversedGraphics)
      .Method("ShowClose", &CPanel::ShowClose)
      .Method("AddClose", &CPanel::AddClose)
      .Method("RemoveClose", &CPanel::RemoveClose)
      .Method("AddSortingOrderChange", &CPanel::AddSortingOrderChange)
      .Method("RemoveSortingOrderChange", &CPanel::RemoveSortingOrderChange)
      .Method("SetTitle", &CPanel::SetTitle)
      .Field("btnClose", &CPanel::btnClose)
      .Field("txtTitle", &CPanel::txtTitle);

  // The state property is spelled isOn here but IsOn on CToggle, and Lua keys are case-sensitive,
  // so a script cannot use one spelling for both. Assigning isOn runs SetIsOn; SetSelect is a
  // separate entry with its own path.
  lua::Class<CCheckBox, platform::UIBehaviour>(L, "CCheckBox")
      .Property("Text", &CCheckBox::Text, &CCheckBox::SetText)
      .Property("Sound", &CCheckBox::Sound, &CCheckBox::SetSound)
      .Method("AddChange", &CCheckBox::AddChange)
      .Method("RemoveChange", &CCheckBox::RemoveChange)
      .Method("SetSelect", &CCheckBox::SetSelect)
      .Property("isOn", &CCheckBox::isOn, &CCheckBox::SetIsOn)
      .Field("label", &CCheckBox::label);

  // The tween steps are bound as ordinary methods, so scripts can start or kill the animation
  // without assigning IsOn.
  lua::Class<CToggle, platform::UIBehaviour>(L, "CToggle")
      .Property("IsOn", &CToggle::IsOn, &CToggle::SetIsOn)
      .Method("SetSelect", &CToggle::SetSelect)
      .Method("AddChange", &CToggle::AddChange)
      .Method("DoStateTween", &CToggle::DoStateTween)
      .Method("DoOnTween", &CToggle::DoOnTween)
      .Method("DoOffTween", &CToggle::DoOffTween)
      .Method("DoKill", &CToggle::DoKill)
      .Field("duration", &CToggle::duration);
}

}  // namespace kova
