#include "uikit/lua/ui_util_binder.h"

#include "platform/lua.h"
#include "uikit/util/kova_ui_util.h"
#include "uikit/util/math_util.h"
#include "uikit/util/string_util.h"

namespace kova {

using platform::GameObject;
using platform::RectTransform;
using platform::Transform;
using platform::Value;
using U = KovaUIUtil;

// The tween shortcuts (DOWidth, DOHeight, DOFade), the pointer-event conversions and
// MultiplyPoint3x4 join once tween handles, pointer event records and matrices cross to the
// scripts.
void BindUIUtil(lua_State* L) {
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
      .Static("SetSelectedGameObject", &U::SetSelectedGameObject)
      .Static("ApplayClickEvent", &U::ApplayClickEvent)
      .Static("SetWidth", &U::SetWidth)
      .Static("SetHeight", &U::SetHeight)
      .Static("ScreenToLocal", static_cast<platform::Vector2 (*)(RectTransform*, platform::Vector2)>(&U::ScreenToLocal))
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
