/*
 * Stores the announced object and its data as a pair: the first drag keeps it until stopped, and
 * both are cleared together.
 */
#include "uikit/drag/drag_manager.h"

#include "uikit/root/ui_root.h"

namespace kova {

platform::RectTransform* DragManager::DragLayer() {
  if (!_dragLayer) _dragLayer = UIRoot::rootTransform.Get();
  return _dragLayer.Get();
}

void DragManager::StartDrag(platform::GameObject* go, const platform::Value& data) {
  if (IsDraging()) return;
  _currentDrag = go;
  _currentData = data;
}

void DragManager::StopDarg(platform::GameObject* go) {
  // A source whose drag was refused by StartDrag cannot end another's.
  if (_currentDrag.Get() != go || go == nullptr) return;
  _currentDrag = nullptr;
  _currentData = platform::Value();
}

}  // namespace kova
