/*
 * Passes pointer and selection events on to optional handlers, with select and deselect sharing
 * one. Hit testing reads a cached group alpha instead of asking KovaUIUtil on each test; the
 * group-change, enable and reparent callbacks refresh that cache.
 */
#include "uikit/listener/c_box_collider.h"

#include "uikit/util/kova_ui_util.h"

namespace kova {

void CBoxCollider::OnPointerDown(platform::PointerEventData& eventData) {
  if (_onDown) _onDown(eventData);
}

void CBoxCollider::OnPointerUp(platform::PointerEventData& eventData) {
  if (_onUp) _onUp(eventData);
}

void CBoxCollider::OnPointerClick(platform::PointerEventData& eventData) {
  if (_onClick) _onClick(eventData);
}

void CBoxCollider::OnSelect(platform::BaseEventData&) {
  if (_onSelect) _onSelect(true);
}

void CBoxCollider::OnDeselect(platform::BaseEventData&) {
  if (_onSelect) _onSelect(false);
}

bool CBoxCollider::IsRaycastLocationValid(const platform::Vector2&, platform::Camera*) { return _groupAlpha > 0; }

void CBoxCollider::OnPopulateMesh(platform::VertexHelper& vh) {
  if (showWhiteSource) {
    MaskableGraphic::OnPopulateMesh(vh);
  } else {
    // Clearing drops whatever geometry the helper holds, so nothing is drawn; the hit test does
    // not look at the mesh.
    vh.Clear();
  }
}

void CBoxCollider::OnCanvasGroupChanged() { _groupAlpha = KovaUIUtil::GetGroupAlpha(gameObject()); }

void CBoxCollider::OnEnable() {
  MaskableGraphic::OnEnable();
  OnCanvasGroupChanged();
}

void CBoxCollider::OnTransformParentChanged() {
  MaskableGraphic::OnTransformParentChanged();
  OnCanvasGroupChanged();
}

}  // namespace kova
