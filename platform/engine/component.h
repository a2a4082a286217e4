// Components: the parts of a scene object that receive the engine's life-cycle callbacks, and
// Behaviour, the base of every component with an `enabled` flag and routines. A component is
// made by GameObject::AddComponent; its constructor runs before it has an object, so set-up
// that needs the object belongs in Awake. Callbacks run on the main thread; an exception that
// escapes one is written to the engine console and the next component still runs.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/object.h"
#include "platform/engine/routine.h"

namespace kova::platform {

class GameObject;
class Transform;

namespace detail {
struct EngineState;
struct FrameCallsOf;
class RoutineScheduler;
}  // namespace detail

// When the callbacks run:
// - Awake: once, inside AddComponent when the object is active in the hierarchy, else when it
//   first becomes so (whether or not the component is enabled).
// - OnEnable / OnDisable: each time the component becomes active and enabled / stops being so,
//   including inside AddComponent and when it is destroyed.
// - Start: once, in the Start step of the first frame that begins after the component first
//   became active and enabled (components made during that step start in it too), before its
//   first Update.
// - Update / LateUpdate: every frame while active and enabled, after Start, in creation order.
// - OnDestroy: when destroyed, after OnDisable, only if Awake ran.
// - OnApplicationPause / OnApplicationQuit: from Engine::Pause and Engine::Quit, to components
//   that are active and enabled.
// - OnTransformParentChanged: to every component of an object whose parent, or an ancestor's
//   parent, changed; OnTransformChildrenChanged: to the components of an object whose children
//   were added, removed or reordered.
class Component : public Object {
 public:
  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;
  // The object's name and tag.
  const std::string& name() const override;
  void SetName(std::string name) override;
  const std::string& tag() const;

  // Shortcuts to this component's object (defined in game_object.h).
  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;

 protected:
  Component() = default;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool paused) {}
  virtual void OnApplicationQuit() {}
  virtual void OnTransformParentChanged() {}
  virtual void OnTransformChildrenChanged() {}

  // Behaviour's `enabled`; other components are always enabled.
  bool enabled_ = true;
  // Brings the callbacks in line with the object's activity and `enabled_`.
  void SyncActivation();

  void OnDestroying() override;

 private:
  friend class GameObject;
  friend class Transform;
  friend class Engine;
  friend struct detail::EngineState;
  friend struct detail::FrameCallsOf;

  void LeaveForDestroy();  // OnDisable and routines stopped, as the object's destruction begins
  void RunOnDestroy();
  // Sets frameActive_ and the copies of it in the engine's per-step lists.
  void SetFrameActive(bool active);

  GameObject* gameObject_ = nullptr;
  std::size_t frameIndex_ = static_cast<std::size_t>(-1);  // place in the engine's frame list
  std::size_t updateIndex_ = static_cast<std::size_t>(-1);  // in its Update list, when listed
  std::size_t lateUpdateIndex_ = static_cast<std::size_t>(-1);  // in its LateUpdate list
  bool callsUpdate_ = true;  // the class overrides Update (platform/engine/frame_calls.h)
  bool callsLateUpdate_ = true;
  bool awoken_ = false;
  bool enableCalled_ = false;  // OnEnable ran and OnDisable has not since
  bool started_ = false;
  bool startQueued_ = false;
  bool frameActive_ = false;   // receives Update and LateUpdate
};

// Disabling a behaviour stops its Update and LateUpdate, not its routines; deactivating its
// object or destroying it stops them.
class Behaviour : public Component {
 public:
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  // Runs the first step now and returns the running routine. On an object that is not active
  // in the hierarchy (or one being destroyed) nothing runs: an error is written to the engine
  // console and the handle is empty.
  RoutineHandle StartRoutine(Routine routine);
  // Stops a routine started on this behaviour; an ended routine or another's is ignored. A
  // routine that stops itself runs on to its next co_await.
  void StopRoutine(const RoutineHandle& handle);
  void StopAllRoutines();

 protected:
  Behaviour() = default;

 private:
  friend class Component;
  friend class detail::RoutineScheduler;
  std::vector<std::weak_ptr<detail::RoutineState>> routines_;
};

}  // namespace kova::platform
