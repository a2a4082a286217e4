/*
 * Runs the selection and the per-frame Input step of the event system. The frame hook added on
 * enable calls Process, which sends update-selected first, then the navigation keys unless that
 * event was used, then hands touches and scroll turns to PointerInput. Both sides share the
 * selection: a press changes it through SetSelectedGameObject, and the key events start from it.
 */
#include "platform/ui/events/event_system.h"

#include <algorithm>

#include "platform/app/input.h"
#include "platform/console.h"
#include "platform/ui/events/event_dispatch.h"
#include "platform/ui/events/event_handlers.h"
#include "platform/ui/events/pointer_input.h"

namespace kova::platform {
namespace {

// Enabled event systems in the order they were enabled; the first live one is current.
std::vector<Ref<EventSystem>>& EnabledSystems() {
  static std::vector<Ref<EventSystem>> systems;
  return systems;
}

}  // namespace

EventSystem::EventSystem() : pointers_(std::make_unique<detail::PointerInput>(*this)) {}
EventSystem::~EventSystem() = default;

EventSystem* EventSystem::current() {
  auto& systems = EnabledSystems();
  // A Ref to a destroyed system reads null and is dropped first, so the front is the earliest
  // enabled system still alive.
  std::erase_if(systems, [](const Ref<EventSystem>& s) { return !s; });
  return systems.empty() ? nullptr : systems.front().Get();
}

void EventSystem::SetSelectedGameObject(GameObject* selected) {
  BaseEventData cause(this);
  SetSelectedGameObject(selected, cause);
}

void EventSystem::SetSelectedGameObject(GameObject* selected, BaseEventData& cause) {
  if (selecting_) {
    Console::Error("Selecting an object while the selection is already changing is ignored");
    return;
  }
  // An object already destroyed counts as null and clears the selection.
  if (selected != nullptr && !selected->IsAlive()) selected = nullptr;
  GameObject* previous = selected_.Get();
  if (selected == previous) return;
  selecting_ = true;
  // The old object is still the selection while deselect runs; select handlers already read the
  // new one.
  EventDispatch::ExecuteHierarchy(previous, cause, &IDeselectHandler::OnDeselect);
  selected_ = selected;
  EventDispatch::ExecuteHierarchy(selected, cause, &ISelectHandler::OnSelect);
  selecting_ = false;
}

void EventSystem::QueueScroll(const Vector2& position, const Vector2& delta) { pointers_->QueueScroll(position, delta); }

const PointerEventData* EventSystem::GetPointerData(int pointerId) const { return pointers_->Find(pointerId); }

void EventSystem::OnEnable() {
  EnabledSystems().push_back(this);
  if (!hooked_) {
    // Each enabled system has its own hook, and the check inside lets just the current one work.
    // The next in line therefore takes over without registering anything.
    hook_ = Engine::Current().AddFrameHook(FrameStep::Input, [this] {
      if (current() == this) Process();
    });
    hooked_ = true;
  }
}

void EventSystem::OnDisable() {
  // Leaving the list comes before CancelAll, so the up, end-drag and exit handlers it calls no
  // longer find this system as current.
  std::erase_if(EnabledSystems(), [this](const Ref<EventSystem>& s) { return s.Get() == this || !s; });
  if (hooked_ && Engine::HasCurrent()) Engine::Current().RemoveFrameHook(hook_);
  hooked_ = false;
  pointers_->CancelAll();
}

void EventSystem::Process() {
  const bool used = SendUpdateSelected();
  // A handler that uses update-selected keeps this frame's arrow, Return and Escape presses from
  // becoming events.
  if (sendNavigationEvents_ && !used) SendNavigation();
  pointers_->Process();
}

bool EventSystem::SendUpdateSelected() {
  GameObject* selected = selected_.Get();
  if (selected == nullptr) return false;
  BaseEventData data(this);
  EventDispatch::ExecuteHierarchy(selected, data, &IUpdateSelectedHandler::OnUpdateSelected);
  return data.used();
}

void EventSystem::SendNavigation() {
  GameObject* selected = selected_.Get();
  if (selected == nullptr) return;
  struct Arrow {
    KeyCode key;
    MoveDirection direction;
    Vector2 vector;
  };
  static constexpr Arrow kArrows[] = {
      {KeyCode::LeftArrow, MoveDirection::Left, {-1, 0}},
      {KeyCode::UpArrow, MoveDirection::Up, {0, 1}},
      {KeyCode::RightArrow, MoveDirection::Right, {1, 0}},
      {KeyCode::DownArrow, MoveDirection::Down, {0, -1}},
  };
  // The table order decides between keys pressed in the same frame: Left and Up together send one
  // move, to the left.
  for (const Arrow& arrow : kArrows) {
    if (!Input::KeyDown(arrow.key)) continue;
    AxisEventData move(this);
    move.SetMoveDir(arrow.direction);
    move.SetMoveVector(arrow.vector);
    EventDispatch::ExecuteHierarchy(selected, move, &IMoveHandler::OnMove);
    // A used move also holds back submit and cancel for this frame; an unused one lets them
    // follow.
    if (move.used()) return;
    break;  // one move a frame
  }
  BaseEventData data(this);
  // The selection is read again because a move handler may just have changed it.
  if (Input::KeyDown(KeyCode::Return)) EventDispatch::ExecuteHierarchy(selected_.Get(), data, &ISubmitHandler::OnSubmit);
  if (Input::KeyDown(KeyCode::Escape)) EventDispatch::ExecuteHierarchy(selected_.Get(), data, &ICancelHandler::OnCancel);
}

}  // namespace kova::platform
