// An invisible (or plain white) hit area that takes every event of the event system itself, so
// none of them reaches handlers on the objects above it; press, release, click, select and
// deselect go to their handlers when set, every other event does nothing. It is hit only while
// the alpha of the canvas groups around it is above 0. Main thread.
#pragma once

#include <utility>

#include "platform/ui.h"
#include "uikit/listener/ui_event_listener.h"

namespace kova {

class CBoxCollider : public platform::MaskableGraphic,
                     public platform::IPointerEnterHandler,
                     public platform::IPointerExitHandler,
                     public platform::IDragHandler,
                     public platform::IDropHandler,
                     public platform::IPointerDownHandler,
                     public platform::IPointerUpHandler,
                     public platform::IPointerClickHandler,
                     public platform::ISelectHandler,
                     public platform::IDeselectHandler,
                     public platform::IScrollHandler,
                     public platform::IMoveHandler,
                     public platform::IUpdateSelectedHandler,
                     public platform::IInitializePotentialDragHandler,
                     public platform::IBeginDragHandler,
                     public platform::IEndDragHandler,
                     public platform::ISubmitHandler,
                     public platform::ICancelHandler {
 public:
  CBoxCollider() = default;

  // Each replaces its handler; Remove… clears it.
  void AddClick(UIEventListener::PointerDelegate callback) { _onClick = std::move(callback); }
  void RemoveClick() { _onClick = nullptr; }
  void AddMouseDown(UIEventListener::PointerDelegate callback) { _onDown = std::move(callback); }
  void RemoveMouseDown() { _onDown = nullptr; }
  void AddMouseUp(UIEventListener::PointerDelegate callback) { _onUp = std::move(callback); }
  void RemoveMouseUp() { _onUp = nullptr; }
  // Called with true on select and false on deselect.
  void AddSelect(UIEventListener::BoolDelegate callback) { _onSelect = std::move(callback); }
  void RemoveSelect() { _onSelect = nullptr; }

  // Authored in templates: true draws the graphic's plain quad in its colour, false leaves the
  // mesh empty (still hit). Read at each mesh rebuild; after a change call SetVerticesDirty.
  bool showWhiteSource = true;

  void OnPointerEnter(platform::PointerEventData& eventData) override {}
  void OnPointerExit(platform::PointerEventData& eventData) override {}
  void OnDrag(platform::PointerEventData& eventData) override {}
  void OnDrop(platform::PointerEventData& eventData) override {}
  void OnPointerDown(platform::PointerEventData& eventData) override;
  void OnPointerUp(platform::PointerEventData& eventData) override;
  void OnPointerClick(platform::PointerEventData& eventData) override;
  void OnSelect(platform::BaseEventData& eventData) override;
  void OnDeselect(platform::BaseEventData& eventData) override;
  void OnScroll(platform::PointerEventData& eventData) override {}
  void OnMove(platform::AxisEventData& eventData) override {}
  void OnUpdateSelected(platform::BaseEventData& eventData) override {}
  void OnInitializePotentialDrag(platform::PointerEventData& eventData) override {}
  void OnBeginDrag(platform::PointerEventData& eventData) override {}
  void OnEndDrag(platform::PointerEventData& eventData) override {}
  void OnSubmit(platform::BaseEventData& eventData) override {}
  void OnCancel(platform::BaseEventData& eventData) override {}
  // Hit only while the enclosing groups' alpha is above 0.
  bool IsRaycastLocationValid(const platform::Vector2& screenPoint, platform::Camera* eventCamera) override;

 protected:
  void OnPopulateMesh(platform::VertexHelper& vh) override;
  // The group alpha is read again whenever it may have changed: the groups changed, the
  // collider was enabled (groups may have changed while it was not told), or it moved.
  void OnCanvasGroupChanged() override;
  void OnEnable() override;
  void OnTransformParentChanged() override;

 private:
  UIEventListener::PointerDelegate _onDown;
  UIEventListener::PointerDelegate _onUp;
  UIEventListener::PointerDelegate _onClick;
  UIEventListener::BoolDelegate _onSelect;
  float _groupAlpha = 1;  // KovaUIUtil::GetGroupAlpha of this object
};

}  // namespace kova
