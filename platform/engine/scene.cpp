/*
 * Answers questions about scenes and passes load requests to the engine state, which holds the
 * scene records. A Scene carries just its handle, so its queries search again and fall back to an
 * empty answer once the scene is gone. A scene must be registered before a load names it; the load
 * then runs at once or joins the pending list, depending on whether a frame or another load is in
 * progress.
 */
#include "platform/engine/scene.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/engine/engine_state.h"
#include "platform/engine/game_object.h"

namespace kova::platform {
namespace {

const detail::SceneData* SceneOf(int handle) {
  detail::EngineState* state = detail::CurrentState();
  return state != nullptr ? state->FindScene(handle) : nullptr;
}

// Leaves out the scene for kept objects, so indexes skip it: with A, the kept scene and B, index 1
// is B and the count is 2.
std::vector<const detail::SceneData*> LoadedScenes(detail::EngineState& state) {
  std::vector<const detail::SceneData*> loaded;
  for (const auto& scene : state.scenes) {
    if (!scene.keptAcrossLoads) loaded.push_back(&scene);
  }
  return loaded;
}

void RequestLoad(detail::PendingSceneLoad load, const std::string& shown) {
  detail::EngineState& state = detail::RequireState();
  // Checked before queueing, so an unknown scene throws at the call and not at the end of the
  // frame.
  if (state.FindRegistered(load.scene) == nullptr) {
    throw ArgumentException(fmt::format("Scene '{}' couldn't be loaded because it was never registered", shown), "scene");
  }
  // A load asked for while another is under way is queued too, so that the two do not nest.
  if (state.inFrame || state.loadingScene) {
    state.pendingSceneLoads.push_back(std::move(load));
  } else {
    state.LoadSceneNow(load);
  }
}

}  // namespace

bool Scene::IsValid() const { return SceneOf(handle_) != nullptr; }

std::string Scene::name() const {
  const detail::SceneData* scene = SceneOf(handle_);
  return scene != nullptr ? scene->name : std::string();
}

int Scene::buildIndex() const {
  const detail::SceneData* scene = SceneOf(handle_);
  return scene != nullptr ? scene->buildIndex : -1;
}

int Scene::rootCount() const {
  const detail::SceneData* scene = SceneOf(handle_);
  return scene != nullptr ? scene->roots.size() : 0;
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> roots;
  if (const detail::SceneData* scene = SceneOf(handle_)) {
    for (Transform* root : scene->roots) roots.push_back(root->gameObject());
  }
  return roots;
}

void SceneManager::RegisterScene(std::string name, int buildIndex, std::function<void()> build) {
  auto& scenes = detail::RequireState().registeredScenes;
  // One call can drop two entries: with A at 1 and B at 2, registering A at 2 removes both, which
  // keeps names and build indexes unique.
  std::erase_if(scenes, [&](const detail::RegisteredScene& s) { return s.name == name || s.buildIndex == buildIndex; });
  scenes.push_back({std::move(name), buildIndex, std::move(build)});
}

void SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
  RequestLoad({std::string(name), mode}, std::string(name));
}

void SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
  RequestLoad({buildIndex, mode}, fmt::format("#{}", buildIndex));
}

Scene SceneManager::GetActiveScene() { return Scene(detail::RequireState().activeScene); }

int SceneManager::sceneCount() { return static_cast<int>(LoadedScenes(detail::RequireState()).size()); }

Scene SceneManager::GetSceneAt(int index) {
  const auto loaded = LoadedScenes(detail::RequireState());
  if (index < 0 || index >= static_cast<int>(loaded.size())) {
    throw IndexOutOfRangeException(fmt::format("Scene index {} is out of range (scene count {})", index, loaded.size()));
  }
  return Scene(loaded[static_cast<std::size_t>(index)]->handle);
}

SceneLoadedId SceneManager::AddSceneLoaded(std::function<void(Scene, LoadSceneMode)> handler) {
  detail::EngineState& state = detail::RequireState();
  const SceneLoadedId id = state.nextSceneLoadedId++;
  // An empty handler still uses up an id but is not stored, so removing that id later matches
  // nothing.
  if (handler) state.sceneLoaded.emplace_back(id, std::move(handler));
  return id;
}

void SceneManager::RemoveSceneLoaded(SceneLoadedId id) {
  if (detail::EngineState* state = detail::CurrentState()) {
    std::erase_if(state->sceneLoaded, [id](const auto& entry) { return entry.first == id; });
  }
}

void DontDestroyOnLoad(Object* object) {
  if (object == nullptr || !object->IsAlive()) return;
  auto* scene = dynamic_cast<GameObject*>(object);
  if (scene == nullptr) {
    if (auto* component = dynamic_cast<Component*>(object)) scene = component->gameObject();
  }
  // An object that is neither a GameObject nor a Component leaves this null.
  if (scene == nullptr || scene->IsDestroying()) return;
  detail::RequireState().KeepAcrossLoads(*scene);
}

}  // namespace kova::platform
