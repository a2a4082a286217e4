/*
 * Passes each pointer event on to the callback stored for its kind, testing first because none may
 * be set.
 */
#include "modules/components/c_guide_click.h"

namespace kova {

void CGuideClick::OnPointerDown(platform::PointerEventData& eventData) {
  if (_onDown) _onDown(eventData);
}

void CGuideClick::OnPointerUp(platform::PointerEventData& eventData) {
  if (_onUp) _onUp(eventData);
}

void CGuideClick::OnPointerClick(platform::PointerEventData& eventData) {
  if (_onClick) _onClick(eventData);
}

}  // namespace kova
