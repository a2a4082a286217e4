// The canvas members scripts set: a canvas's sorting, a canvas group's alpha, interactability
// and ray-cast blocking, a canvas scaler's mode and match (with CanvasScaler.ScaleMode and
// CanvasScaler.ScreenMatchMode), and the scroll rect's content, viewport, axes and inertia that a
// script needs to build or fill a scroll view.
#include "platform/lua.h"
#include "platform/lua/binders/binders.h"
#include "platform/ui.h"

namespace kova::platform::lua {

// Registers four UI container classes and two number tables on the Lua state. Constructing a Class
// fetches the record of its C++ type, and each chained call adds its member to that record at
// once, so nothing is left to commit when the statement ends. All four classes name UIBehaviour as
// their base, which BindUi binds; the two functions may run in either order.
void BindCanvas(lua_State* L) {
  // isRootCanvas is given no setter, so Property registers an empty setter entry and scripts can
  // only read it.
  Class<Canvas, UIBehaviour>(L, "Canvas")
      .Property("sortingOrder", &Canvas::sortingOrder, &Canvas::SetSortingOrder)
      .Property("overrideSorting", &Canvas::overrideSorting, &Canvas::SetOverrideSorting)
      .Property("isRootCanvas", &Canvas::isRootCanvas);
  Class<CanvasGroup, UIBehaviour>(L, "CanvasGroup")
      .Property("alpha", &CanvasGroup::alpha, &CanvasGroup::SetAlpha)
      .Property("interactable", &CanvasGroup::interactable, &CanvasGroup::SetInteractable)
      .Property("blocksRaycasts", &CanvasGroup::blocksRaycasts, &CanvasGroup::SetBlocksRaycasts);
  // The parameter type of each setter picks the conversion for the value a script assigns, so a
  // setter bound here must return void and take exactly one parameter, or SetterValue has no
  // match.
  Class<CanvasScaler, UIBehaviour>(L, "CanvasScaler")
      .Property("uiScaleMode", &CanvasScaler::uiScaleMode, &CanvasScaler::SetUiScaleMode)
      .Property("referenceResolution", &CanvasScaler::referenceResolution, &CanvasScaler::SetReferenceResolution)
      .Property("screenMatchMode", &CanvasScaler::screenMatchMode, &CanvasScaler::SetScreenMatchMode)
      .Property("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight, &CanvasScaler::SetMatchWidthOrHeight);
  Class<ScrollRect, UIBehaviour>(L, "ScrollRect")
      .Property("content", &ScrollRect::content, &ScrollRect::SetContent)
      .Property("viewport", &ScrollRect::viewport, &ScrollRect::SetViewport)
      .Property("horizontal", &ScrollRect::horizontal, &ScrollRect::SetHorizontal)
      .Property("vertical", &ScrollRect::vertical, &ScrollRect::SetVertical)
      .Property("inertia", &ScrollRect::inertia, &ScrollRect::SetInertia)
      .Method("StopMovement", &ScrollRect::StopMovement);
  // The numbers come from the C++ enumerators, not from the order of this list. A new enumerator
  // has no name in Lua until it is added here.
  Enum<CanvasScaler::ScaleMode>(L, "CanvasScaler.ScaleMode",
                                {{"ConstantPixelSize", CanvasScaler::ScaleMode::ConstantPixelSize},
                                 {"ScaleWithScreenSize", CanvasScaler::ScaleMode::ScaleWithScreenSize},
                                 {"ConstantPhysicalSize", CanvasScaler::ScaleMode::ConstantPhysicalSize}});
  Enum<CanvasScaler::ScreenMatchMode>(L, "CanvasScaler.ScreenMatchMode",
                                      {{"MatchWidthOrHeight", CanvasScaler::ScreenMatchMode::MatchWidthOrHeight},
                                       {"Expand", CanvasScaler::ScreenMatchMode::Expand},
                                       {"Shrink", CanvasScaler::ScreenMatchMode::Shrink}});
}

}  // namespace kova::platform::lua
