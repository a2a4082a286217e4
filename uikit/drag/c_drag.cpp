/*
 * Turns pointer events into movement of one rect, _dragTargetTrans. Entity mode picks that rect at
 * the potential-drag event, Clone mode when the drag begins, and PrepareStart then fixes the grab
 * offset and the limits for the whole drag. OnDrag places the rect from those stored values, in
 * its parent's space. OnEndDrag and Withdraw both close the announcement in DragManager, remove a
 * clone or give events back, and forget the rect.
 */
#include "uikit/drag/c_drag.h"

#include <algorithm>

#include "platform/console.h"
#include "uikit/agent/kova_ui_agent.h"
#include "uikit/drag/drag_manager.h"
#include "uikit/util/kova_ui_util.h"

namespace kova {

using platform::GameObject;
using platform::PointerEventData;
using platform::RectTransform;
using platform::RectTransformUtility;
using platform::Vector2;
using platform::Vector3;

RectTransform* CDrag::SelfTransform() {
  if (!_selfTransform) _selfTransform = gameObject()->GetComponent<RectTransform>();
  return _selfTransform.Get();
}

// Multi-touch blocks only the two starting callbacks; OnDrag tests dragAble alone, so a second
// finger does not stop a drag under way.
bool CDrag::Blocked() const { return !dragAble || (isSingleDrag && KovaUIUtil::IsMultiTouch()); }

void CDrag::OnInitializePotentialDrag(PointerEventData& eventData) {
  if (Blocked()) return;
  if (_onInitDrag) _onInitDrag(eventData);
  if (mode != DragMode::Entity) return;
  // Choosing the rect here, before the drag begins, takes the offset from the point first pressed.
  _dragTargetTrans = target ? target.Get() : SelfTransform();
  PrepareStart(eventData);
}

void CDrag::OnBeginDrag(PointerEventData& eventData) {
  if (Blocked() || !DragManager::DragAble) return;
  if (_onBeginDrag) _onBeginDrag(eventData);
  if (mode == DragMode::None) return;
  if (mode == DragMode::Clone) {
    if (!target) {
      platform::Console::Error("there is no target to clone!");
      return;
    }
    // A clone still held from an earlier drag goes first, since the field can hold only one.
    if (_cloneInstance) platform::Object::Destroy(_cloneInstance.Get());
    GameObject* clone = platform::Instantiate(*target->gameObject(), DragManager::DragLayer());
    clone->SetActive(true);
    auto* rect = clone->GetComponent<RectTransform>();
    rect->SetLocalScale(target->localScale());
    const Vector3 at = target->position();
    rect->SetPosition({at.x, at.y, 0});
    const Vector2 d = eventData.delta();
    // The pointer has already moved by delta when the drag begins, so the copy starts shifted by
    // that much.
    rect->SetLocalPosition(rect->localPosition() + Vector3(d.x, d.y, 0));
    _cloneInstance = clone;
    _dragTargetTrans = rect;
    // The copy hangs under another parent, where its anchors could give another size. The size is
    // set before PrepareStart, which derives the offset and limits from it.
    rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, target->rect().width);
    rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, target->rect().height);
    PrepareStart(eventData);
  }
  if (!_dragTargetTrans) return;
  // The drop must reach the object under the moved rect.
  KovaUIUtil::EnableEvent(_dragTargetTrans->gameObject(), false, false);
  _eventsTaken = true;
  DragManager::StartDrag(gameObject(), _data);
}

bool CDrag::PointerInParent(const PointerEventData& eventData, Vector2& point) const {
  const RectTransform* moved = _dragTargetTrans.Get();
  Vector3 world;
  // The pointer ray can miss the rect's plane; callers then leave the rect where it is.
  if (!RectTransformUtility::ScreenPointToWorldPointInRectangle(*moved, eventData.position(),
                                                               eventData.pressEventCamera(), world)) {
    return false;
  }
  const platform::Transform* parent = moved->parent();
  const Vector3 local = parent != nullptr ? parent->InverseTransformPoint(world) : world;
  point = {local.x, local.y};
  return true;
}

void CDrag::PrepareStart(const PointerEventData& eventData) {
  RectTransform* moved = _dragTargetTrans.Get();
  if (mode == DragMode::None || moved == nullptr) return;
  if (dragOnCenter) {
    Vector2 p;
    if (PointerInParent(eventData, p)) {
      // The centre is measured from the pivot. For a rect 100 wide with pivot x 0 it is 50, so a
      // pointer at 200 puts the local x at 150 and the middle under the pointer.
      _dragOffset = moved->rect().center();
      _mousePos = {p.x - _dragOffset.x, p.y - _dragOffset.y, 0};
      moved->SetLocalPosition(_mousePos);
    }
  } else {
    // The grabbed point inside the rect becomes the offset, so the rect does not jump to the
    // pointer when it starts to move.
    RectTransformUtility::ScreenPointToLocalPointInRectangle(*moved, eventData.position(),
                                                            eventData.pressEventCamera(), _dragOffset);
  }
  if (!boundTransform) return;
  const platform::Transform* parent = moved->parent();
  const auto corners = boundTransform->GetWorldCorners();
  const auto toParent = [parent](const Vector3& p) {
    const Vector3 local = parent != nullptr ? parent->InverseTransformPoint(p) : p;
    return Vector2{local.x, local.y};
  };
  // Corners 0 and 2 are the bottom-left and top-right ones. They are read once here, so a bound
  // that moves during the drag does not shift the limits.
  _boundMin = toParent(corners[0]);
  _boundMax = toParent(corners[2]);
  const Vector2 size = moved->rect().size();
  const Vector2 pivot = moved->pivot();
  // The limits apply to the pivot, so they shrink by the rect's extent on each side. A bound from
  // 0 to 300 with a rect 100 wide and pivot 0.5 gives 50 to 250.
  _boundMin = _boundMin + Vector2{size.x * pivot.x, size.y * pivot.y};
  _boundMax = _boundMax - Vector2{size.x * (1 - pivot.x), size.y * (1 - pivot.y)};
  // A rect larger than the bound may move only where it covers the bound wholly.
  const Vector2 bound = boundTransform->rect().size();
  // For a bound from 0 to 100 and a rect 300 wide with pivot 0.5, the limits so far are 150 and
  // -50. Widening by 200 gives -50 to 150, where the rect spans -200 to 100 or 0 to 300.
  if (bound.x < size.x) {
    _boundMin.x -= size.x - bound.x;
    _boundMax.x += size.x - bound.x;
  }
  if (bound.y < size.y) {
    _boundMin.y -= size.y - bound.y;
    _boundMax.y += size.y - bound.y;
  }
}

void CDrag::OnDrag(PointerEventData& eventData) {
  if (!dragAble) return;
  if (_onDrag) _onDrag(eventData);
  if (mode == DragMode::None || !_dragTargetTrans) return;
  Vector2 p;
  if (!PointerInParent(eventData, p)) return;
  _mousePos = {p.x - _dragOffset.x, p.y - _dragOffset.y, 0};
  if (boundTransform) {
    // std::clamp needs a low limit no greater than the high one; if they cross, the rect is held
    // at the low limit.
    _mousePos.x = std::clamp(_mousePos.x, _boundMin.x, std::max(_boundMin.x, _boundMax.x));
    _mousePos.y = std::clamp(_mousePos.y, _boundMin.y, std::max(_boundMin.y, _boundMax.y));
  }
  _dragTargetTrans->SetLocalPosition(_mousePos);
}

void CDrag::OnEndDrag(PointerEventData& eventData) {
  if (!dragAble) return;
  if (_onEndDrag) _onEndDrag(eventData);
  if (mode == DragMode::None) return;
  DragManager::StopDarg(gameObject());
  if (_cloneInstance) {
    platform::Object::Destroy(_cloneInstance.Get());
    _cloneInstance = nullptr;
  } else if (_dragTargetTrans) {
    KovaUIUtil::EnableEvent(_dragTargetTrans->gameObject(), true, true);
  } else {
    return;
  }
  _eventsTaken = false;
  _dragTargetTrans = nullptr;
}

// Events are given back only if this drag took them, so disabling an idle object does not switch
// them on. A clone needs none back, as it is destroyed.
void CDrag::Withdraw() {
  DragManager::StopDarg(gameObject());
  if (_cloneInstance) {
    platform::Object::Destroy(_cloneInstance.Get());
    _cloneInstance = nullptr;
  } else if (_eventsTaken && _dragTargetTrans) {
    KovaUIUtil::EnableEvent(_dragTargetTrans->gameObject(), true, true);
  }
  _eventsTaken = false;
  _dragTargetTrans = nullptr;
}

void CDrag::OnDestroy() {
  // This runs while the clone and rect references are still held; the handlers are dropped
  // afterwards.
  Withdraw();
  _data = platform::Value();
  target = nullptr;
  boundTransform = nullptr;
  _onInitDrag = _onBeginDrag = _onDrag = _onEndDrag = nullptr;
  KovaUIAgent::Dispose(this);
}

}  // namespace kova
