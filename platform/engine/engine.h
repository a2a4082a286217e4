// The engine: one at a time (Engine::Current()), on the main thread, run a frame at a time by
// Tick. Destroying it destroys every object (OnDisable, OnDestroy) and stops every routine.
// Frame order of Tick, each step's own work first, then the hooks added for that step:
//   Clocks          engine time, frame time, frame count; unscaled and real time
//   MainThreadQueue the actions posted to the MainThreadQueue before the step began
//   Input           hooks only (the UI event system delivers queued input)
//   Start           Start of components that became active and enabled since the last frame
//   Update          Update of every active, enabled component, in creation order
//   Routines        routines waiting a frame, whose wait ended, or whose operation finished
//   Tweens          hooks only
//   LateUpdate      LateUpdate, in creation order
//   Render          hooks only (UI layout and mesh rebuild, cameras, render-texture hooks)
//   EndOfFrame      routines waiting for the end of the frame, then hooks (screen read-back)
//   Destroy         deferred destroys, hooks, then a scene load or quit asked for in the frame
// An exception escaping a callback, hook or routine step is written to the engine console and
// the frame goes on.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace kova::platform {

namespace detail {
struct EngineState;
}

enum class FrameStep {
  Clocks, MainThreadQueue, Input, Start, Update, Routines, Tweens, LateUpdate, Render, EndOfFrame, Destroy,
};

using FrameHookId = std::uint64_t;

class Engine {
 public:
  // Becomes the current engine and marks this thread as the main thread; InvalidOperationException
  // while another engine exists.
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // InvalidOperationException without one.
  static Engine& Current();
  static bool HasCurrent();
  // Unique among the engines made in this process: work begun under one engine (an
  // asynchronous load) can tell when the engine it belongs to has gone.
  std::uint64_t serial() const { return serial_; }

  // One frame of `deltaSeconds` unscaled frame time. Does nothing after Quit; Tick inside a
  // frame raises InvalidOperationException.
  void Tick(double deltaSeconds);
  bool InFrame() const;

  // Hooks run in the order added; a hook added or removed during its own step takes effect
  // from the next frame, except that a removed hook never runs again.
  FrameHookId AddFrameHook(FrameStep step, std::function<void()> hook);
  void RemoveFrameHook(FrameHookId id);

  // OnApplicationPause(paused) to active, enabled components, when the state changes.
  void Pause(bool paused);
  bool paused() const;
  // OnApplicationQuit to active, enabled components in creation order, then the quit
  // callbacks in the order added, then the destruction of everything. Asked for during a
  // frame, it happens at the end of that frame. Happens once.
  void Quit();
  bool HasQuit() const;
  void AddQuitCallback(std::function<void()> callback);

  // The real clock: seconds since the engine started (a steady clock unless replaced).
  void SetRealClock(std::function<double()> secondsSinceStart);
  // Sets the engine clock (Time::time and Time::unscaledTime); frames advance it from there.
  void SetTime(double seconds);

  // Inside the engine only (platform/engine/engine_state.h).
  detail::EngineState& State() { return *state_; }

 private:
  void RunHooks(FrameStep step);
  void RunStarts();
  void RunFrameCalls(bool late);
  void RunPendingDestroys();
  void CarryOutQuit();
  void DestroyEverything();

  std::unique_ptr<detail::EngineState> state_;
  std::uint64_t serial_ = 0;
};

}  // namespace kova::platform
