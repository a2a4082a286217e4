// The pointer event data the toolkit's listeners hand to their script handlers: where the
// pointer is and was pressed, which button, the click count, the objects it presses, enters
// and drags, the cameras of the press and the enter, and whether a drag runs. The toolkit's
// listeners hand a script handler its own copy (the event system reuses one record per
// pointer), so a handler may keep it; writes to it reach nobody.
#include "platform/lua.h"
#include "platform/lua/binders/binders.h"
#include "platform/render/camera.h"
#include "platform/ui.h"

namespace kova::platform::lua {

void BindEvents(lua_State* L) {
  DeclareClass<BaseEventData>("BaseEventData");
  DeclareClass<PointerEventData, BaseEventData>("PointerEventData");
  Class<BaseEventData>(L, "BaseEventData")
      .Property("used", &BaseEventData::used)
      .Method("Use", &BaseEventData::Use)
      .Property("selectedObject", &BaseEventData::selectedObject, &BaseEventData::SetSelectedObject);
  Class<PointerEventData, BaseEventData>(L, "PointerEventData")
      .Property("pointerId", &PointerEventData::pointerId, &PointerEventData::SetPointerId)
      .Property("button", &PointerEventData::button, &PointerEventData::SetButton)
      .Property("position", &PointerEventData::position, &PointerEventData::SetPosition)
      .Property("delta", &PointerEventData::delta, &PointerEventData::SetDelta)
      .Property("pressPosition", &PointerEventData::pressPosition, &PointerEventData::SetPressPosition)
      .Property("scrollDelta", &PointerEventData::scrollDelta, &PointerEventData::SetScrollDelta)
      .Property("pointerPress", &PointerEventData::pointerPress, &PointerEventData::SetPointerPress)
      .Property("rawPointerPress", &PointerEventData::rawPointerPress, &PointerEventData::SetRawPointerPress)
      .Property("lastPress", &PointerEventData::lastPress, &PointerEventData::SetLastPress)
      .Property("pointerEnter", &PointerEventData::pointerEnter, &PointerEventData::SetPointerEnter)
      .Property("pointerDrag", &PointerEventData::pointerDrag, &PointerEventData::SetPointerDrag)
      .Property("clickCount", &PointerEventData::clickCount, &PointerEventData::SetClickCount)
      .Property("clickTime", &PointerEventData::clickTime, &PointerEventData::SetClickTime)
      .Property("eligibleForClick", &PointerEventData::eligibleForClick, &PointerEventData::SetEligibleForClick)
      .Property("dragging", &PointerEventData::dragging, &PointerEventData::SetDragging)
      .Property("useDragThreshold", &PointerEventData::useDragThreshold, &PointerEventData::SetUseDragThreshold)
      .Property("pressEventCamera", &PointerEventData::pressEventCamera)
      .Property("enterEventCamera", &PointerEventData::enterEventCamera);
  Enum<InputButton>(L, "PointerEventData.InputButton",
                    {{"Left", InputButton::Left}, {"Right", InputButton::Right}, {"Middle", InputButton::Middle}});
}

}  // namespace kova::platform::lua
