/*
 * Registers the scrolling classes in two layers: CContainer on top of the platform's ScrollRect,
 * then CCanvas on top of CContainer. Container members such as AddChild and Size are therefore
 * bound once, and the canvas adds edge tests, scrolling and its own handlers. CCanvas is in turn
 * the base named when the tree class is bound.
 */
#include "uikit/lua/scroll_binder.h"

#include <memory>

#include "platform/lua.h"
#include "uikit/scroll/c_canvas.h"
#include "uikit/scroll/c_container.h"
#include "uikit/util/live_object.h"

namespace kova {

namespace lua = platform::lua;
using platform::GameObject;
using platform::RectTransform;
using platform::Vector2;

void BindScrollViews(lua_State* L) {
  // AddChild has two forms with the same argument count, told apart by the first argument: a
  // GameObject or a RectTransform, each with a Vector2. Size, Width and Height can be assigned
  // through their setters; SelfTransform and NumberChildren are read-only.
  lua::Class<CContainer, platform::ScrollRect>(L, "CContainer")
      .Property("SelfTransform", &CContainer::SelfTransform)
      .Property("Size", &CContainer::Size, &CContainer::SetSize)
      .Property("Width", &CContainer::Width, &CContainer::SetWidth)
      .Property("Height", &CContainer::Height, &CContainer::SetHeight)
      .Property("NumberChildren", &CContainer::NumberChildren)
      .Method("Contains", &CContainer::Contains)
      .Method("AddChild", static_cast<void (CContainer::*)(GameObject*, const Vector2&)>(&CContainer::AddChild))
      .Method("AddChild", static_cast<void (CContainer::*)(RectTransform*, const Vector2&)>(&CContainer::AddChild))
      .Method("RemoveChild", &CContainer::RemoveChild)
      .Method("ContentChanged", &CContainer::ContentChanged)
      .Method("AddContentChange", &CContainer::AddContentChange)
      .Method("RemoveContentChange", &CContainer::RemoveContentChange)
      .Method("AddDimensionsChange", &CContainer::AddDimensionsChange)
      .Method("RemoveDimensionsChange", &CContainer::RemoveDimensionsChange)
      .Field("mask", &CContainer::mask);

  // The edge tests have no setters, so a script moves the view with the scroll methods. OnDrag
  // takes its event reference from a shared record, so the lambda unwraps it: a nil event is
  // stopped by Live, reported as "eventData", before the canvas is entered. This is the same route
  // ScriptPointerStep gives the drag steps of CTree.
  lua::Class<CCanvas, CContainer>(L, "CCanvas")
      .Property("IsTop", &CCanvas::IsTop)
      .Property("IsBottom", &CCanvas::IsBottom)
      .Property("IsLeft", &CCanvas::IsLeft)
      .Property("IsRight", &CCanvas::IsRight)
      .Method("ScrollToLeft", &CCanvas::ScrollToLeft)
      .Method("ScrollToRight", &CCanvas::ScrollToRight)
      .Method("ScrollToTop", &CCanvas::ScrollToTop)
      .Method("ScrollToBottom", &CCanvas::ScrollToBottom)
      .Method("Scroll", &CCanvas::Scroll)
      .Method("ScrollTo", &CCanvas::ScrollTo)
      .Method("StopMovement", &CCanvas::StopMovement)
      .Method("ClampPosition", &CCanvas::ClampPosition)
      .Method("Clear", &CCanvas::Clear)
      .Method("GetChildCount", &CCanvas::GetChildCount)
      .Method("ClearTopChild", &CCanvas::ClearTopChild)
      .Method("AddPositionChange", &CCanvas::AddPositionChange)
      .Method("RemovePositionChange", &CCanvas::RemovePositionChange)
      .Method("AddDragChange", &CCanvas::AddDragChange)
      .Method("RemoveDragChange", &CCanvas::RemoveDragChange)
      .Method("AddPositionBound", &CCanvas::AddPositionBound)
      .Method("RemovePositionBound", &CCanvas::RemovePositionBound)
      .Method("OnPositionBound", &CCanvas::OnPositionBound)
      .Method("OnDrag",
              [](CCanvas& self, std::shared_ptr<platform::PointerEventData> e) { self.OnDrag(*Live(e.get(), "eventData")); })
      .Field("autoAlphaScrollBar", &CCanvas::autoAlphaScrollBar)
      .Field("ease", &CCanvas::ease)
      .Field("easeTime", &CCanvas::easeTime);
}

}  // namespace kova
