// Test helpers for the event-system tests: handler components that write "object.Event" into
// one shared log, and a hit-box ray caster that stands in for graphics where a test is about
// delivery, not drawing: each box is a screen rectangle over an object.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/testing.h"
#include "platform/ui/events/event_handlers.h"
#include "platform/ui/events/event_system.h"
#include "platform/ui/raycast/base_raycaster.h"

namespace kova::platform::testing {

using EventLog = std::vector<std::string>;

// The log the recorders write to; the fixture points it at its own log.
inline EventLog*& CurrentEventLog() {
  static EventLog* log = nullptr;
  return log;
}

class LoggingHandler : public Behaviour {
 protected:
  void Note(const char* event) {
    if (CurrentEventLog() != nullptr) CurrentEventLog()->push_back(gameObject()->name() + "." + event);
  }
};

// Every pointer kind, with what the last event carried.
class PointerRecorder : public LoggingHandler,
                        public IPointerEnterHandler,
                        public IPointerExitHandler,
                        public IPointerDownHandler,
                        public IPointerUpHandler,
                        public IPointerClickHandler {
 public:
  int lastClickCount = 0;
  std::function<void(PointerEventData&)> onClick;
  void OnPointerEnter(PointerEventData&) override { Note("Enter"); }
  void OnPointerExit(PointerEventData&) override { Note("Exit"); }
  void OnPointerDown(PointerEventData&) override { Note("Down"); }
  void OnPointerUp(PointerEventData&) override { Note("Up"); }
  void OnPointerClick(PointerEventData& data) override {
    Note("Click");
    lastClickCount = data.clickCount();
    if (onClick) onClick(data);
  }
};

class ClickRecorder : public LoggingHandler, public IPointerClickHandler {
 public:
  int lastClickCount = 0;
  void OnPointerClick(PointerEventData& data) override {
    Note("Click");
    lastClickCount = data.clickCount();
  }
};

class DragRecorder : public LoggingHandler,
                     public IInitializePotentialDragHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
 public:
  bool clearThreshold = false;
  Vector2 lastDelta;
  void OnInitializePotentialDrag(PointerEventData& data) override {
    Note("PotentialDrag");
    if (clearThreshold) data.SetUseDragThreshold(false);
  }
  void OnBeginDrag(PointerEventData&) override { Note("BeginDrag"); }
  void OnDrag(PointerEventData& data) override {
    Note("Drag");
    lastDelta = data.delta();
  }
  void OnEndDrag(PointerEventData&) override { Note("EndDrag"); }
};

class DropRecorder : public LoggingHandler, public IDropHandler {
 public:
  void OnDrop(PointerEventData&) override { Note("Drop"); }
};

class ScrollRecorder : public LoggingHandler, public IScrollHandler {
 public:
  Vector2 lastScroll;
  void OnScroll(PointerEventData& data) override {
    Note("Scroll");
    lastScroll = data.scrollDelta();
  }
};

class SelectRecorder : public LoggingHandler, public ISelectHandler, public IDeselectHandler {
 public:
  GameObject* deselectHit = nullptr;  // the hit of the pointer that caused the last deselect
  bool deselectByPointer = false;
  std::function<void()> onSelect;
  void OnSelect(BaseEventData&) override {
    Note("Select");
    if (onSelect) onSelect();
  }
  void OnDeselect(BaseEventData& data) override {
    Note("Deselect");
    auto* pointer = dynamic_cast<PointerEventData*>(&data);
    deselectByPointer = pointer != nullptr;
    deselectHit = pointer != nullptr ? pointer->pointerCurrentRaycast().gameObject.Get() : nullptr;
  }
};

class KeyRecorder : public LoggingHandler,
                    public IUpdateSelectedHandler,
                    public IMoveHandler,
                    public ISubmitHandler,
                    public ICancelHandler {
 public:
  bool useUpdate = false;
  MoveDirection lastMove = MoveDirection::None;
  void OnUpdateSelected(BaseEventData& data) override {
    if (useUpdate) data.Use();
  }
  void OnMove(AxisEventData& data) override {
    Note("Move");
    lastMove = data.moveDir();
  }
  void OnSubmit(BaseEventData&) override { Note("Submit"); }
  void OnCancel(BaseEventData&) override { Note("Cancel"); }
};

// A ray caster over screen rectangles: later boxes are drawn above earlier ones.
class HitBoxRaycaster : public BaseRaycaster {
 public:
  struct HitBox {
    Ref<GameObject> object;
    Rect rect;
  };
  std::vector<HitBox> boxes;

  Camera* eventCamera() const override { return nullptr; }
  void Raycast(const Vector2& screenPoint, std::vector<RaycastResult>& results) override {
    int index = 0;
    for (std::size_t i = boxes.size(); i-- > 0;) {
      GameObject* object = boxes[i].object.Get();
      if (object == nullptr || !object->activeInHierarchy() || !boxes[i].rect.Contains(screenPoint)) continue;
      RaycastResult hit;
      hit.gameObject = object;
      hit.module = this;
      hit.depth = static_cast<int>(i);
      hit.index = static_cast<float>(index++);
      hit.screenPosition = screenPoint;
      results.push_back(hit);
    }
  }
};

// A fixture with an event system whose only ray caster is a list of hit boxes.
class HitBoxFixture : public EventSystemFixture {
 protected:
  void SetUp() override {
    EventSystemFixture::SetUp();
    CurrentEventLog() = &log_;
    raycaster_ = GameObject::Create("hit boxes")->AddComponent<HitBoxRaycaster>();
  }
  void TearDown() override {
    CurrentEventLog() = nullptr;
    EventSystemFixture::TearDown();
  }

  // A new object (under `parent` when given) hit inside `rect`.
  GameObject* Box(const std::string& name, const Rect& rect, GameObject* parent = nullptr) {
    GameObject* object = GameObject::Create(name);
    if (parent != nullptr) object->transform()->SetParent(parent->transform());
    raycaster_->boxes.push_back({object, rect});
    return object;
  }

  EventLog log_;

 private:
  HitBoxRaycaster* raycaster_ = nullptr;
};

}  // namespace kova::platform::testing
