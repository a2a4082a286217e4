/*
 * Runs the one engine of the process from construction to teardown. Tick sets the clocks, then
 * takes the steps in a fixed order over the shared EngineState. Callbacks may add, disable or
 * destroy objects while a list is being walked, so the loops go by index and the tidying of lists
 * waits until the steps are over. Quit inside a frame only sets a flag that Tick reads at the end;
 * Quit and the destructor both finish in DestroyEverything.
 */
#include "platform/engine/engine.h"

#include <algorithm>
#include <chrono>

#include "platform/app/input.h"
#include "platform/app/player_prefs.h"
#include "platform/core/main_thread_queue.h"
#include "platform/engine/engine_state.h"
#include "platform/engine/game_object.h"

namespace kova::platform {
namespace {

// Set as the constructor's last act and cleared as the destructor's last, so callbacks that run
// during teardown still find their engine.
Engine* gCurrent = nullptr;
std::uint64_t gLastSerial = 0;

// Objects made by callbacks during teardown get this many more rounds of callbacks; what is
// left after them is released without.
constexpr int kTeardownRounds = 4;

}  // namespace

detail::EngineState* detail::CurrentState() noexcept { return gCurrent != nullptr ? &gCurrent->State() : nullptr; }

detail::EngineState& detail::RequireState() {
  if (gCurrent == nullptr) throw InvalidOperationException("No engine is running");
  return gCurrent->State();
}

Engine::Engine() {
  if (gCurrent != nullptr) throw InvalidOperationException("Another engine is running");
  state_ = std::make_unique<detail::EngineState>();
  const auto start = std::chrono::steady_clock::now();
  state_->realClock = [start] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  state_->activeScene = state_->NewScene("Untitled", -1).handle;
  MainThreadQueue::MarkMainThread();
  serial_ = ++gLastSerial;
  gCurrent = this;
}

Engine::~Engine() {
  DestroyEverything();
  state_->routines.StopAll();
  state_->FreeGraveyard();
  gCurrent = nullptr;
}

Engine& Engine::Current() {
  if (gCurrent == nullptr) throw InvalidOperationException("No engine is running");
  return *gCurrent;
}

bool Engine::HasCurrent() { return gCurrent != nullptr; }

void Engine::Tick(double deltaSeconds) {
  detail::EngineState& s = *state_;
  if (s.hasQuit) return;
  if (s.inFrame) throw InvalidOperationException("Engine::Tick called inside a frame");
  s.inFrame = true;

  s.step = FrameStep::Clocks;
  const double dt = deltaSeconds > 0 ? deltaSeconds : 0;  // NaN and negative count as 0
  s.unscaledDeltaTime = dt;
  s.unscaledTime += dt;
  // Only the scaled clock follows timeScale: Tick(0.02) at scale 0.5 adds 0.01 to time and 0.02 to
  // unscaledTime.
  s.deltaTime = dt * s.timeScale;
  s.time += s.deltaTime;
  ++s.frameCount;
  RunHooks(FrameStep::Clocks);

  s.step = FrameStep::MainThreadQueue;
  MainThreadQueue::RunPending();
  RunHooks(FrameStep::MainThreadQueue);

  s.step = FrameStep::Input;
  Input::BeginFrame();
  RunHooks(FrameStep::Input);

  s.step = FrameStep::Start;
  RunStarts();
  RunHooks(FrameStep::Start);

  s.step = FrameStep::Update;
  RunFrameCalls(false);
  RunHooks(FrameStep::Update);

  s.step = FrameStep::Routines;
  s.routines.ResumeDue();
  RunHooks(FrameStep::Routines);

  s.step = FrameStep::Tweens;
  RunHooks(FrameStep::Tweens);

  s.step = FrameStep::LateUpdate;
  RunFrameCalls(true);
  RunHooks(FrameStep::LateUpdate);

  s.step = FrameStep::Render;
  RunHooks(FrameStep::Render);

  s.step = FrameStep::EndOfFrame;
  s.routines.ResumeEndOfFrame();
  RunHooks(FrameStep::EndOfFrame);

  s.step = FrameStep::Destroy;
  RunPendingDestroys();
  RunHooks(FrameStep::Destroy);
  // Taken out before any load runs. A load queued meanwhile goes into the emptied list, and since
  // inFrame is still true LoadSceneNow leaves it there for the end of a later frame.
  const auto loads = std::move(s.pendingSceneLoads);
  s.pendingSceneLoads.clear();
  for (const auto& load : loads) detail::Guarded([&] { s.LoadSceneNow(load); });

  s.inFrame = false;
  if (s.quitRequested) CarryOutQuit();
  // RemoveFrameHook only empties an entry, because erasing it there would shift the indexes
  // RunHooks is counting through.
  std::erase_if(s.hooks, [](const detail::FrameHook& hook) { return !hook.action; });
  s.CompactFrameList();
  s.FreeGraveyard();
}

bool Engine::InFrame() const { return state_->inFrame; }

FrameHookId Engine::AddFrameHook(FrameStep step, std::function<void()> hook) {
  const FrameHookId id = state_->nextHookId++;
  if (hook) state_->hooks.push_back({id, step, std::make_shared<std::function<void()>>(std::move(hook))});
  return id;
}

void Engine::RemoveFrameHook(FrameHookId id) {
  for (auto& hook : state_->hooks) {
    if (hook.id == id) hook.action.reset();
  }
}

void Engine::Pause(bool paused) {
  detail::EngineState& s = *state_;
  if (s.paused == paused) return;
  s.paused = paused;
  // While this count is above zero CompactFrameList does nothing, so index i keeps its meaning
  // whatever the callbacks destroy. Components they add are reached by this loop too.
  ++s.frameWalkers;
  for (std::size_t i = 0; i < s.frameList.size(); ++i) {
    Component* c = s.frameList[i];
    if (c != nullptr && c->enableCalled_) detail::Guarded([c, paused] { c->OnApplicationPause(paused); });
  }
  --s.frameWalkers;
}

bool Engine::paused() const { return state_->paused; }

void Engine::Quit() {
  if (state_->hasQuit) return;
  if (state_->inFrame) {
    state_->quitRequested = true;
    return;
  }
  CarryOutQuit();
}

bool Engine::HasQuit() const { return state_->hasQuit; }

void Engine::AddQuitCallback(std::function<void()> callback) {
  if (callback) state_->quitCallbacks.push_back(std::move(callback));
}

void Engine::SetRealClock(std::function<double()> secondsSinceStart) {
  if (secondsSinceStart) state_->realClock = std::move(secondsSinceStart);
}

void Engine::SetTime(double seconds) {
  state_->time = seconds;
  state_->unscaledTime = seconds;
}

void Engine::RunHooks(FrameStep step) {
  detail::EngineState& s = *state_;
  // The count is taken afresh for each step, so a hook added during Update for LateUpdate still
  // runs in the same frame.
  const std::size_t count = s.hooks.size();  // hooks added now wait for the next frame
  for (std::size_t i = 0; i < count; ++i) {
    if (s.hooks[i].step != step || !s.hooks[i].action) continue;
    const auto action = s.hooks[i].action;  // kept alive while it runs, even if removed
    detail::Guarded([&action] { (*action)(); });
  }
}

void Engine::RunStarts() {
  auto& queue = state_->startQueue;
  // Components that become active while this runs start in this step too.
  for (std::size_t i = 0; i < queue.size(); ++i) {
    Component* c = queue[i].Get();
    if (c == nullptr) continue;
    // Cleared before the tests, so a component skipped here, say one disabled since it was queued,
    // is not left marked as waiting in a queue about to be emptied.
    c->startQueued_ = false;
    if (c->started_ || !c->enableCalled_ || c->IsDestroying()) continue;
    c->started_ = true;
    detail::Guarded([c] { c->Start(); });
    // Start may have disabled the component, so enableCalled_ is read again. If it is still set,
    // the component gets its first Update in this same frame.
    c->SetFrameActive(c->enableCalled_);
  }
  queue.clear();
}

void Engine::RunFrameCalls(bool late) {
  detail::EngineState& s = *state_;
  ++s.frameWalkers;
  // The list may grow while it is walked; components added now have not started and are skipped.
  const std::vector<detail::FrameCall>& calls = late ? s.lateUpdateCalls : s.updateCalls;
  for (std::size_t i = 0; i < calls.size(); ++i) {
    // The flag is read when the entry's turn comes, so clearing it for a later component takes
    // effect within this walk. The emptied entry of a destroyed component has it false.
    if (!calls[i].active) continue;
    try {
      calls[i].function(calls[i].component);
    } catch (...) {
      Console::ReportCurrentException();
    }
  }
  --s.frameWalkers;
}

void Engine::RunPendingDestroys() {
  auto& pending = state_->pendingDestroys;
  // Destroys asked for by OnDestroy callbacks here are carried out in this pass too.
  for (std::size_t i = 0; i < pending.size(); ++i) {
    if (Object* object = pending[i].Get()) Object::DestroyImmediate(object);
  }
  pending.clear();
}

void Engine::CarryOutQuit() {
  detail::EngineState& s = *state_;
  // Set before any callback runs, so a Quit called from one of them returns at once.
  s.hasQuit = true;
  s.quitRequested = false;
  ++s.frameWalkers;
  for (std::size_t i = 0; i < s.frameList.size(); ++i) {
    Component* c = s.frameList[i];
    if (c != nullptr && c->enableCalled_) detail::Guarded([c] { c->OnApplicationQuit(); });
  }
  --s.frameWalkers;
  for (std::size_t i = 0; i < s.quitCallbacks.size(); ++i) {
    // Copied, because a callback that adds another may reallocate the vector while it runs. The
    // added one is run by this loop as well.
    const auto callback = s.quitCallbacks[i];
    detail::Guarded(callback);
  }
  // Preferences reach their file once the quit callbacks have had their say.
  detail::Guarded([] { PlayerPrefs::Save(); });
  DestroyEverything();
}

void Engine::DestroyEverything() {
  detail::EngineState& s = *state_;
  s.pendingDestroys.clear();
  s.startQueue.clear();
  // Each round takes a new list of what exists, since OnDisable and OnDestroy may make objects. It
  // normally ends at the first round that finds nothing; the limit stops callbacks that make a new
  // object each time from looping forever.
  for (int round = 0; round < kTeardownRounds; ++round) {
    std::vector<Ref<GameObject>> roots;
    for (const auto& scene : s.scenes) {
      for (Transform* root : scene.roots) roots.emplace_back(root->gameObject());
    }
    for (const auto& root : roots) Object::DestroyImmediate(root.Get());
    // Then what lives outside the scenes: assets.
    std::vector<Ref<Object>> rest;
    for (Object* object : detail::LiveObjects()) {
      if (dynamic_cast<Component*>(object) == nullptr) rest.emplace_back(object);
    }
    if (roots.empty() && rest.empty()) break;
    for (const auto& object : rest) Object::DestroyImmediate(object.Get());
  }
  for (Object* object : detail::LiveObjects()) {
    // Releasing a tree from its root takes the objects below it along, so later entries of this
    // list may already be gone. Components are left to the release of their object.
    if (!object->IsAlive()) continue;
    if (auto* scene = dynamic_cast<GameObject*>(object)) {
      scene->transform()->root()->gameObject()->ReleaseTree();
    } else if (dynamic_cast<Component*>(object) == nullptr) {
      Object::Release(object);
    }
  }
}

}  // namespace kova::platform
