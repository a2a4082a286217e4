/*
 * Passes pointer enter and exit events to their handlers, dropping those without one.
 */
#include "uikit/listener/c_enter_exit.h"

namespace kova {

void CEnterExit::OnPointerEnter(platform::PointerEventData& eventData) {
  if (_onEnter) _onEnter(eventData);
}

void CEnterExit::OnPointerExit(platform::PointerEventData& eventData) {
  if (_onExit) _onExit(eventData);
}

}  // namespace kova
