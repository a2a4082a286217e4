// Makes a UI object draggable. Entity mode moves a target rect (its own when none) with the
// pointer; Clone mode moves a copy of `target` on the drag layer and destroys it at the end.
// The moved rect may be kept within (or, when larger, over) a bounding rect, and may jump to be
// centred on the pointer. While a drag runs the object's Data is announced to DragManager, so a
// CDrop under the pointer receives it. Main thread, in the engine's pointer-event callbacks.
// A CDrag disabled or destroyed mid-drag withdraws its announced drag, destroys its clone and
// lets the moved rect take events again, so a source hidden mid-drag never blocks later drags.
#pragma once

#include <array>

#include "platform/core.h"
#include "platform/engine.h"
#include "platform/ui.h"
#include "uikit/listener/ui_event_listener.h"

namespace kova {

class CDrag : public platform::Behaviour,
              public platform::IInitializePotentialDragHandler,
              public platform::IBeginDragHandler,
              public platform::IDragHandler,
              public platform::IEndDragHandler {
 public:
  enum class DragMode { None = 0, Entity = 1, Clone = 2 };

  CDrag() = default;

  platform::RectTransform* SelfTransform();
  // The rect the current drag moves; null outside a drag.
  platform::RectTransform* DragTargetTrans() const { return _dragTargetTrans.Get(); }
  // What the drag announces; kept by value (a script table by reference).
  void SetData(const platform::Value& value) { _data = value; }
  const platform::Value& Data() const { return _data; }
  // The live clone of a Clone drag, null otherwise.
  platform::GameObject* CloneInstance() const { return _cloneInstance.Get(); }

  // Each replaces, or clears, its one handler.
  void AddInitDrag(UIEventListener::PointerDelegate handler) { _onInitDrag = std::move(handler); }
  void RemoveInitDrag() { _onInitDrag = nullptr; }
  void AddBeginDrag(UIEventListener::PointerDelegate handler) { _onBeginDrag = std::move(handler); }
  void RemoveBeginDrag() { _onBeginDrag = nullptr; }
  void AddDrag(UIEventListener::PointerDelegate handler) { _onDrag = std::move(handler); }
  void RemoveDrag() { _onDrag = nullptr; }
  void AddEndDrag(UIEventListener::PointerDelegate handler) { _onEndDrag = std::move(handler); }
  void RemoveEndDrag() { _onEndDrag = nullptr; }

  void OnInitializePotentialDrag(platform::PointerEventData& eventData) override;
  void OnBeginDrag(platform::PointerEventData& eventData) override;
  void OnDrag(platform::PointerEventData& eventData) override;
  void OnEndDrag(platform::PointerEventData& eventData) override;

  DragMode mode = DragMode::Entity;
  bool dragAble = true;
  bool dragOnCenter = false;
  platform::Ref<platform::RectTransform> boundTransform;
  platform::Ref<platform::RectTransform> target;  // Clone mode: required
  bool isSingleDrag = true;

 protected:
  void OnDisable() override { Withdraw(); }
  void OnDestroy() override;

 private:
  bool Blocked() const;
  void PrepareStart(const platform::PointerEventData& eventData);
  // The pointer as a point in the moved rect's parent space, through its plane.
  bool PointerInParent(const platform::PointerEventData& eventData, platform::Vector2& point) const;
  // Ends a drag under way without its handlers: the announced drag, the clone, the events.
  void Withdraw();

  UIEventListener::PointerDelegate _onInitDrag, _onBeginDrag, _onDrag, _onEndDrag;
  platform::Vector2 _boundMin, _boundMax;
  platform::Vector2 _dragOffset;
  platform::Vector3 _mousePos;
  platform::Ref<platform::GameObject> _cloneInstance;
  platform::Ref<platform::RectTransform> _dragTargetTrans;
  platform::Value _data;
  platform::Ref<platform::RectTransform> _selfTransform;
  bool _eventsTaken = false;  // the moved rect stopped taking events for this drag
};

}  // namespace kova
