/*
 * Drives a component through its life cycle and ties routines to it. SyncActivation compares the
 * object's activity and the enabled flag with the callbacks already made, then runs what is due;
 * destruction goes through OnDestroying, which undoes that and unlinks the component. Callbacks
 * run through detail::Guarded and may change the same state, so flags are set before them and
 * checked again after.
 */
#include "platform/engine/component.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/engine/engine_state.h"
#include "platform/engine/game_object.h"

namespace kova::platform {

Transform* Component::transform() const { return gameObject_->transform(); }

const std::string& Component::name() const { return gameObject_ != nullptr ? gameObject_->name() : Object::name(); }

// An attached component shares its object's name, so this renames the object.
void Component::SetName(std::string name) {
  if (gameObject_ != nullptr) {
    gameObject_->SetName(std::move(name));
  } else {
    Object::SetName(std::move(name));
  }
}

const std::string& Component::tag() const { return gameObject_->tag(); }

void Component::SyncActivation() {
  if (IsDestroying()) return;
  // Awake runs once, on the first sync with an active object, even if the component is disabled.
  if (gameObject_->activeInHierarchy() && !awoken_) {
    awoken_ = true;
    detail::Guarded([this] { Awake(); });
    if (IsDestroying()) return;
  }
  // Flags change before each callback, so a callback that flips the state again is handled by
  // the nested call and this one stops.
  const bool run = gameObject_->activeInHierarchy() && enabled_;
  if (run && !enableCalled_) {
    enableCalled_ = true;
    detail::MarkStructureChanged();
    // A component that has not started yet stays out of frame activity; one enabled again after
    // its start resumes at once.
    SetFrameActive(started_);
    detail::Guarded([this] { OnEnable(); });
    // OnEnable may have disabled or destroyed the component. startQueued_ prevents a second queue
    // entry when it is switched off and on before starting.
    if (enableCalled_ && !started_ && !startQueued_ && !IsDestroying()) {
      startQueued_ = true;
      detail::RequireState().startQueue.emplace_back(this);
    }
  } else if (!run && enableCalled_) {
    enableCalled_ = false;
    detail::MarkStructureChanged();
    SetFrameActive(false);
    detail::Guarded([this] { OnDisable(); });
  }
}

// OnDisable runs only to match an earlier OnEnable, and clearing the flag first means a repeated
// call does not run it again.
void Component::LeaveForDestroy() {
  if (enableCalled_) {
    enableCalled_ = false;
    detail::MarkStructureChanged();
    SetFrameActive(false);
    detail::Guarded([this] { OnDisable(); });
  }
  if (auto* behaviour = dynamic_cast<Behaviour*>(this)) behaviour->StopAllRoutines();
}

void Component::SetFrameActive(bool active) {
  frameActive_ = active;
  if (detail::EngineState* state = detail::CurrentState()) state->SetFrameActive(*this, active);
}

void Component::RunOnDestroy() {
  // A component that never awoke gets no OnDestroy.
  if (awoken_) detail::Guarded([this] { OnDestroy(); });
}

// Both callbacks run while the component is still in its object's list; only then is it removed
// there and from the frame list. Needs an attached object.
void Component::OnDestroying() {
  LeaveForDestroy();
  RunOnDestroy();
  auto& list = gameObject_->components_;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  detail::MarkStructureChanged();
  detail::RequireState().RemoveFromFrameList(*this);
}

void Behaviour::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  detail::MarkStructureChanged();
  // Without an object only the flag changes; it takes effect at a later sync.
  if (gameObject() != nullptr) SyncActivation();
}

bool Behaviour::isActiveAndEnabled() const { return enabled_ && gameObject() != nullptr && gameObject()->activeInHierarchy(); }

// Needs an active object but not an enabled component. A refusal logs an error and returns an
// empty handle.
RoutineHandle Behaviour::StartRoutine(Routine routine) {
  if (IsDestroying() || gameObject() == nullptr || !gameObject()->activeInHierarchy()) {
    Console::Error(fmt::format("Routine couldn't be started because the object '{}' is inactive or destroyed", name()));
    return {};
  }
  // Drops entries of routines that no longer exist, so the list does not grow with each start.
  std::erase_if(routines_, [](const std::weak_ptr<detail::RoutineState>& r) { return r.expired(); });
  return RoutineHandle(detail::RequireState().routines.Start(*this, std::move(routine)));
}

void Behaviour::StopRoutine(const RoutineHandle& handle) {
  std::shared_ptr<detail::RoutineState> state = handle.state_.lock();
  // Handles of finished routines, or of routines hosted by another behaviour, are ignored.
  if (!state || state->ended || state->host.Get() != this) return;
  detail::RequireState().routines.Stop(*state);
}

void Behaviour::StopAllRoutines() {
  if (routines_.empty()) return;
  // The list is moved out first so that changes to routines_ while stopping cannot disturb the
  // loop.
  auto routines = std::move(routines_);
  routines_.clear();
  detail::EngineState& engine = detail::RequireState();
  for (auto& weak : routines) {
    if (auto state = weak.lock()) engine.routines.Stop(*state);
  }
}

}  // namespace kova::platform
