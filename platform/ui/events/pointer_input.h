// Inside the event system: the pointer state machine of event_system.h (press, hover, drag,
// release, click count) over each frame's touches, and the injected scroll turns. One per
// EventSystem; not for callers outside platform/ui/events.
#pragma once

#include <cstdint>

#include <map>
#include <vector>

#include "platform/ui/events/event_data.h"

namespace kova::platform::detail {

class PointerInput {
 public:
  explicit PointerInput(EventSystem& system) : system_(system) {}

  // The touches of this frame (Input::Touches), then the queued scroll turns.
  void Process();
  void QueueScroll(const Vector2& position, const Vector2& delta) { scrolls_.push_back({position, delta}); }
  const PointerEventData* Find(int pointerId) const;
  // Ends every press without click or drop (the event system was disabled): up and end-drag
  // events go out, then exits.
  void CancelAll();

 private:
  struct Pointer {
    explicit Pointer(EventSystem* system) : data(system) {}
    PointerEventData data;
    bool down = false;
    bool seen = false;          // present in this frame's touches
    Ref<GameObject> entered;    // the enter handler the pointer is inside
    Ref<GameObject> exitTarget; // the exit handler it will leave
    // The object last hovered, the exit and enter handlers found for it, and the scene's
    // structure count then: held over the same object in an unchanged scene, the pointer
    // keeps them instead of searching the object's ancestors every frame.
    Ref<GameObject> hovered;
    Ref<GameObject> hoveredExit;
    Ref<GameObject> hoveredEnter;
    std::uint64_t hoverStructure = 0;
  };
  struct Scroll {
    Vector2 position;
    Vector2 delta;
  };

  Pointer& PointerFor(int id);
  void Raycast(PointerEventData& data);
  void Hover(Pointer& pointer, GameObject* over);
  void Press(Pointer& pointer);
  void Drag(Pointer& pointer);
  void Release(Pointer& pointer, bool allowClick);
  void ProcessScroll(const Scroll& scroll);

  EventSystem& system_;
  std::map<int, Pointer> pointers_;
  std::vector<Scroll> scrolls_;
  std::vector<RaycastResult> hits_;  // scratch, kept to reuse its storage
};

}  // namespace kova::platform::detail
