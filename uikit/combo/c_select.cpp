/*
 * Passes the event system's selection changes to one bool handler, holding back the loss when the
 * press landed inside the object's own subtree.
 */
#include "uikit/combo/c_select.h"

#include "uikit/util/kova_ui_util.h"

namespace kova {

using platform::PointerEventData;

void CSelect::OnSelect(platform::BaseEventData& /*eventData*/) {
  if (_onSelect) _onSelect(true);
}

void CSelect::OnDeselect(platform::BaseEventData& eventData) {
  if (ignoreChildSelect) {
    // Only a pointer event tells where the press landed; a deselect of another kind is reported as
    // false.
    if (auto* pointer = dynamic_cast<PointerEventData*>(&eventData)) {
      platform::GameObject* hit = pointer->pointerCurrentRaycast().gameObject.Get();
      if (hit != nullptr && hit->transform()->IsChildOf(transform())) {
        StartRoutine(ReturnSelect());
        return;
      }
    }
  }
  if (_onSelect) _onSelect(false);
}

CSelect* UIEventListener::AddSelect(platform::GameObject* go, BoolDelegate handler) {
  CSelect* select = Check<CSelect>(go);
  select->AddSelect(std::move(handler));
  return select;
}

platform::Routine CSelect::ReturnSelect() {
  // The selection change that raised OnDeselect is still under way, so taking it back waits a
  // frame.
  co_await platform::NextFrame{};
  KovaUIUtil::SetSelectedGameObject(gameObject());
  co_await platform::NextFrame{};
}

}  // namespace kova
