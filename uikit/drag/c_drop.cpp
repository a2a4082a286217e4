/*
 * Hands the announced drag's data to the drop handler, and ignores drops without an announced drag
 * or a handler.
 */
#include "uikit/drag/c_drop.h"

#include "uikit/agent/kova_ui_agent.h"
#include "uikit/drag/drag_manager.h"

namespace kova {

void CDrop::OnDrop(platform::PointerEventData& /*eventData*/) {
  if (DragManager::IsDraging() && _onDrop) _onDrop(DragManager::DragData());
}

void CDrop::OnDestroy() {
  _onDrop = nullptr;
  KovaUIAgent::Dispose(this);
}

}  // namespace kova
