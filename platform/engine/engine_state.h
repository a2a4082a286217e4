// Inside the engine: the state one Engine keeps (clocks, the frame list, queues, scenes, hooks,
// routines, resources). Not for callers outside platform/engine.
#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/console.h"
#include "platform/engine/engine.h"
#include "platform/engine/object.h"
#include "platform/engine/routine_scheduler.h"
#include "platform/engine/scene.h"
#include "platform/engine/sibling_list.h"

namespace kova::platform {
class Component;
class GameObject;
class Transform;
}

namespace kova::platform::detail {

// Runs `action`, writing an escaping exception to the engine console.
template <class F>
void Guarded(F&& action) noexcept {
  try {
    action();
  } catch (...) {
    Console::ReportCurrentException();
  }
}

struct SceneData {
  int handle = 0;
  std::string name;
  int buildIndex = -1;
  bool keptAcrossLoads = false;  // the "DontDestroyOnLoad" scene
  SiblingList roots;
};

struct RegisteredScene {
  std::string name;
  int buildIndex = -1;
  std::function<void()> build;
};

struct FrameHook {
  FrameHookId id = 0;
  FrameStep step = FrameStep::Clocks;
  std::shared_ptr<std::function<void()>> action;  // null once removed
};

// An entry of a per-step call list: the component (null once destroyed), the function its class
// runs for the step (found once when listed: a component's class never changes) and whether it
// receives the call now, kept here so the walk itself reads nothing of the component.
using FrameFunction = void (*)(Component*);
struct FrameCall {
  Component* component = nullptr;
  FrameFunction function = nullptr;
  bool active = false;
};

struct PendingSceneLoad {
  std::variant<std::string, int> scene;
  LoadSceneMode mode = LoadSceneMode::Single;
};

struct EngineState {
  // Clocks.
  double time = 0;
  double deltaTime = 0;
  double unscaledTime = 0;
  double unscaledDeltaTime = 0;
  double timeScale = 1;
  int frameCount = 0;
  std::function<double()> realClock;

  bool inFrame = false;
  FrameStep step = FrameStep::Clocks;
  bool paused = false;
  bool quitRequested = false;
  bool hasQuit = false;
  std::vector<std::function<void()>> quitCallbacks;

  // Every component but transforms, in creation order; null where one was destroyed.
  std::vector<Component*> frameList;
  // The components of frameList whose class overrides Update / LateUpdate, in the same order.
  std::vector<FrameCall> updateCalls;
  std::vector<FrameCall> lateUpdateCalls;
  std::size_t frameHoles = 0;  // in all three lists together
  int frameWalkers = 0;  // loops over frameList in progress: compact only at zero
  std::vector<Ref<Component>> startQueue;
  std::vector<Ref<Object>> pendingDestroys;
  std::vector<std::unique_ptr<Object>> graveyard;  // released objects, freed at the end of the frame

  std::vector<FrameHook> hooks;
  FrameHookId nextHookId = 1;

  RoutineScheduler routines;

  std::vector<SceneData> scenes;  // in load order
  int activeScene = 0;
  int buildingScene = 0;  // the scene new objects go to while a builder runs; 0 otherwise
  bool loadingScene = false;
  int nextSceneHandle = 1;
  std::vector<RegisteredScene> registeredScenes;
  std::vector<PendingSceneLoad> pendingSceneLoads;
  std::vector<std::pair<SceneLoadedId, std::function<void(Scene, LoadSceneMode)>>> sceneLoaded;
  SceneLoadedId nextSceneLoadedId = 1;

  std::filesystem::path builtinFolder;
  std::map<std::string, Ref<Object>> loadedResources;

  // Frees the released objects (their destructors may release more).
  void FreeGraveyard();
  void AddToFrameList(Component& component);
  void RemoveFromFrameList(Component& component);
  void SetFrameActive(Component& component, bool active);
  static FrameFunction UpdateFunctionOf(Component& component);
  static FrameFunction LateUpdateFunctionOf(Component& component);
  void CompactFrameList();

  SceneData* FindScene(int handle);
  SceneData& SceneForNewObjects();
  SceneData& NewScene(std::string name, int buildIndex);
  void KeepAcrossLoads(GameObject& object);
  const RegisteredScene* FindRegistered(const std::variant<std::string, int>& scene) const;
  void LoadSceneNow(const PendingSceneLoad& load);
};

// The running engine's state, or null.
EngineState* CurrentState() noexcept;
// The same; InvalidOperationException without an engine.
EngineState& RequireState();

}  // namespace kova::platform::detail
