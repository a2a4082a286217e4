/*
 * Registers three helper classes whose members are static functions, so scripts call them without
 * creating an object. Most are bound directly; the conversions that take a pointer event first
 * pass it through Event, which turns the script's pointer into a checked reference.
 */
#include "uikit/lua/ui_util_binder.h"

#include "uikit/controls/c_button_effect.h"
#include "uikit/controls/c_panel.h"

#include "platform/lua.h"
#include "uikit/util/kova_ui_util.h"
#include "uikit/util/math_util.h"
#include "uikit/util/string_util.h"

namespace kova {

using platform::GameObject;
using platform::PointerEventData;
using platform::RectTransform;
using platform::Transform;
using platform::Value;
using platform::Vector2;
using platform::Vector3;
using U = KovaUIUtil;

namespace {

// The event record a conversion reads: a script's nil raises instead of being followed.
const PointerEventData& Event(const PointerEventData* eventData) {
  if (eventData == nullptr) throw platform::ArgumentNullException("A pointer event is required", "eventData");
  // No copy is made here: the reference points at the caller's record, so it must not be kept
  // beyond the conversion that reads it.
  return *eventData;
}

}  // namespace

// MultiplyPoint3x4 is left out: no bound member hands a script a matrix to pass it.
void BindUIUtil(lua_State* L) {
  // Values in braces fill trailing arguments a script leaves out: EnableEvent and SetGray then get
  // true, and SetGroupAlphaInTime gets a linear ease, passed as its integer value, and an empty
  // Value. AddChild takes two Transforms or two GameObjects, with no mixed form. ScreenToLocal
  // accepts a Vector2 or a pointer event as its second argument, while ScreenToWorld is bound for
  // the event alone.
  platform::lua::Class<KovaUIUtil>(L, "KovaUIUtil")
      .Static("CreateGameObject", &U::CreateGameObject)
      .Static("AutoSize", &U::AutoSize)
      .Static("AddChild", static_cast<void (*)(Transform*, Transform*)>(&U::AddChild))
      .Static("AddChild", static_cast<void (*)(GameObject*, GameObject*)>(&U::AddChild))
      .Static("SwapChildIndex", &U::SwapChildIndex)
      .Static("SetLayer", &U::SetLayer)
      .Static("EnableEvent", &U::EnableEvent, {Value(true)})
      .Static("SetGroupAlpha", &U::SetGroupAlpha)
      .Static("SetGroupAlphaInTime", &U::SetGroupAlphaInTime, {Value(static_cast<int>(platform::Ease::Linear)), Value()})
      .Static("GetGroupAlpha", &U::GetGroupAlpha)
      .Static("SetGray", &U::SetGray, {Value(true)})
      .Static("AddCanvas", &U::AddCanvas)
      .Static("AddButtonEffect", &U::AddButtonEffect)
      .Static("GetCPanel", &U::GetCPanel)
      .Static("GetCPanelOrder", &U::GetCPanelOrder)
      .Static("SetSelectedGameObject", &U::SetSelectedGameObject)
      .Static("ApplayClickEvent", &U::ApplayClickEvent)
      .Static("SetWidth", &U::SetWidth)
      .Static("SetHeight", &U::SetHeight)
      .Static("DOWidth", &U::DOWidth)
      .Static("DOHeight", &U::DOHeight)
      .Static("DOFade", &U::DOFade)
      .Static("ScreenToLocal", static_cast<Vector2 (*)(RectTransform*, Vector2)>(&U::ScreenToLocal))
      .Static("ScreenToLocal",
              [](RectTransform* target, const PointerEventData* e) { return U::ScreenToLocal(target, Event(e)); })
      .Static("ScreenToWorld",
              [](RectTransform* target, const PointerEventData* e) { return U::ScreenToWorld(target, Event(e)); })
      .Static("IsRectOverlaps", &U::IsRectOverlaps)
      .Static("IsMultiTouch", &U::IsMultiTouch);
  platform::lua::Class<MathUtil>(L, "MathUtil")
      .Static("GetLocalByAnchor", &MathUtil::GetLocalByAnchor)
      .Static("GetWorldByAnchor", &MathUtil::GetWorldByAnchor)
      .Static("GetTime", &MathUtil::GetTime);
  platform::lua::Class<StringUtil>(L, "StringUtil")
      .Static("GetStrLength", &StringUtil::GetStrLength)
      .Static("ChangeToLimitStr", &StringUtil::ChangeToLimitStr)
      .Static("BR", &StringUtil::BR);
}

}  // namespace kova
