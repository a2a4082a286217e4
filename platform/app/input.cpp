/*
 * Queues key and touch events and applies them at the next BeginFrame, so queries give the same
 * answers throughout a frame. The host-side calls just append to the queue. BeginFrame first ages
 * the previous frame's state, then replays the queue in arrival order through Apply.
 */
#include "platform/app/input.h"

#include <algorithm>
#include <set>

namespace kova::platform {
namespace {

struct Event {
  enum Kind { Press, Release, Down, Move, Up } kind;
  int code;  // the key or the finger
  Vector2 position;
};

struct State {
  std::vector<Event> queued;
  std::set<KeyCode> held;
  std::set<KeyCode> down;  // this frame
  std::set<KeyCode> up;    // this frame
  std::vector<Touch> touches;
};

State& state() {
  static State instance;
  return instance;
}

Touch* FindTouch(std::vector<Touch>& touches, int fingerId) {
  auto found = std::find_if(touches.begin(), touches.end(), [fingerId](const Touch& t) { return t.fingerId == fingerId; });
  return found == touches.end() ? nullptr : &*found;
}

void Apply(State& s, const Event& e) {
  const KeyCode key = static_cast<KeyCode>(e.code);
  // Key events skip the lookup because their code is a key number, which could equal a finger id.
  Touch* touch = (e.kind == Event::Press || e.kind == Event::Release) ? nullptr : FindTouch(s.touches, e.code);
  switch (e.kind) {
    case Event::Press:
      // A repeated press of a held key does not count as down again. Press and release in one
      // frame leave the key in both down and up, but not in held.
      if (s.held.insert(key).second) s.down.insert(key);
      break;
    case Event::Release:
      if (s.held.erase(key) > 0) s.up.insert(key);
      break;
    case Event::Down:
      if (touch == nullptr) {
        s.touches.push_back(Touch{e.code, e.position, TouchPhase::Began});
      } else if (touch->phase == TouchPhase::Ended) {
        *touch = Touch{e.code, e.position, TouchPhase::Began};  // lifted and put down again
      } else {
        touch->position = e.position;
        // Began outlasts moves in its own frame: down at (1,1) then a move to (5,5) shows as Began
        // at (5,5).
        if (touch->phase != TouchPhase::Began) touch->phase = TouchPhase::Moved;
      }
      break;
    case Event::Move:
      // Moves for an unknown or already lifted finger are ignored.
      if (touch != nullptr && touch->phase != TouchPhase::Ended) {
        touch->position = e.position;
        if (touch->phase != TouchPhase::Began) touch->phase = TouchPhase::Moved;
      }
      break;
    case Event::Up:
      // The touch stays listed as Ended, at its last position, until the next BeginFrame. A tap
      // that starts and ends in one frame therefore shows just Ended.
      if (touch != nullptr) touch->phase = TouchPhase::Ended;
      break;
  }
}

}  // namespace

bool Input::KeyDown(KeyCode key) { return state().down.contains(key); }
bool Input::KeyHeld(KeyCode key) { return state().held.contains(key); }
bool Input::KeyUp(KeyCode key) { return state().up.contains(key); }

int Input::TouchCount() { return static_cast<int>(state().touches.size()); }
// The reference shows the live list, which the next BeginFrame changes.
const std::vector<Touch>& Input::Touches() { return state().touches; }

void Input::PressKey(KeyCode key) { state().queued.push_back({Event::Press, static_cast<int>(key), {}}); }
void Input::ReleaseKey(KeyCode key) { state().queued.push_back({Event::Release, static_cast<int>(key), {}}); }
void Input::TouchDown(int fingerId, Vector2 position) { state().queued.push_back({Event::Down, fingerId, position}); }
void Input::TouchMove(int fingerId, Vector2 position) { state().queued.push_back({Event::Move, fingerId, position}); }
void Input::TouchUp(int fingerId) { state().queued.push_back({Event::Up, fingerId, {}}); }

void Input::BeginFrame() {
  State& s = state();
  s.down.clear();
  s.up.clear();
  // Must come before the loop below, which would overwrite Ended and keep lifted fingers in the
  // list.
  std::erase_if(s.touches, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
  for (Touch& t : s.touches) t.phase = TouchPhase::Stationary;
  std::vector<Event> events;
  // The swap empties the queue, so each event is applied once.
  events.swap(s.queued);
  for (const Event& e : events) Apply(s, e);
}

void Input::Reset() { state() = State{}; }

}  // namespace kova::platform
