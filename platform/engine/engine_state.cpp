/*
 * Keeps the engine's component lists, its scenes and the released objects waiting to be freed. A
 * component sits in frameList and, if its class overrides the call, in the Update and LateUpdate
 * lists, and it stores its index in each. Removal empties those entries at once, and
 * CompactFrameList later closes the gaps and renumbers the rest. Scenes are referred to by handle,
 * because the vector holding them can move when a callback adds one.
 */
#include "platform/engine/engine_state.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/engine/game_object.h"

namespace kova::platform::detail {
namespace {

// The largest size_t, so it fails every `index < size()` test and needs no check of its own.
constexpr std::size_t kNotListed = static_cast<std::size_t>(-1);

}  // namespace

void EngineState::FreeGraveyard() {
  while (!graveyard.empty()) {
    // Moved out first, so a destructor that releases more objects appends to the member and not to
    // the vector being destroyed. The loop then takes those as the next batch.
    auto batch = std::move(graveyard);
    graveyard.clear();
    batch.clear();
  }
}

// The function that `component`'s class runs for Update or LateUpdate. GCC reads it from the
// class's table once (its bound member function extension); elsewhere the entry makes the
// virtual call.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpmf-conversions"
FrameFunction EngineState::UpdateFunctionOf(Component& component) {
  // Binding the member to this object picks the final override, so the component must be fully
  // constructed by now. The result is called as a plain function with the component as its
  // argument.
  return reinterpret_cast<FrameFunction>(component.*(&Component::Update));
}
FrameFunction EngineState::LateUpdateFunctionOf(Component& component) {
  return reinterpret_cast<FrameFunction>(component.*(&Component::LateUpdate));
}
#pragma GCC diagnostic pop
#else
FrameFunction EngineState::UpdateFunctionOf(Component&) {
  return [](Component* c) { c->Update(); };
}
FrameFunction EngineState::LateUpdateFunctionOf(Component&) {
  return [](Component* c) { c->LateUpdate(); };
}
#endif

void EngineState::AddToFrameList(Component& component) {
  component.frameIndex_ = frameList.size();
  frameList.push_back(&component);
  // callsUpdate_ and callsLateUpdate_ must be settled before this point, as they are read only
  // here. A class overriding just LateUpdate keeps updateIndex_ at kNotListed.
  if (component.callsUpdate_) {
    component.updateIndex_ = updateCalls.size();
    updateCalls.push_back({&component, UpdateFunctionOf(component), component.frameActive_});
  }
  if (component.callsLateUpdate_) {
    component.lateUpdateIndex_ = lateUpdateCalls.size();
    lateUpdateCalls.push_back({&component, LateUpdateFunctionOf(component), component.frameActive_});
  }
}

namespace {

// Empties the entry of `component` at `index` in `calls`, when it is there.
void Unlist(std::vector<FrameCall>& calls, std::size_t& index, const Component& component) {
  // Emptied and not erased, so the indexes of other components and of a walk in progress stay
  // right.
  if (index < calls.size() && calls[index].component == &component) calls[index] = FrameCall{};
  index = kNotListed;
}

// Drops the emptied entries, keeping the order, and tells the rest their new places.
template <class Index>
void Compact(std::vector<FrameCall>& calls, Index indexOf) {
  std::size_t kept = 0;
  for (const FrameCall& call : calls) {
    if (call.component == nullptr) continue;
    indexOf(*call.component) = kept;
    // `kept` never passes the entry being read, so copying in place loses nothing. With A, empty,
    // C, the entry of C moves from place 2 to 1 and the size becomes 2.
    calls[kept++] = call;
  }
  calls.resize(kept);
}

}  // namespace

void EngineState::RemoveFromFrameList(Component& component) {
  const std::size_t index = component.frameIndex_;
  if (index < frameList.size() && frameList[index] == &component) {
    frameList[index] = nullptr;
    // Counted once per component, even if it left gaps in all three lists. Whatever is in a call
    // list is also in frameList, so zero means no list has gaps.
    ++frameHoles;
  }
  component.frameIndex_ = kNotListed;
  Unlist(updateCalls, component.updateIndex_, component);
  Unlist(lateUpdateCalls, component.lateUpdateIndex_, component);
}

void EngineState::SetFrameActive(Component& component, bool active) {
  if (component.updateIndex_ < updateCalls.size()) updateCalls[component.updateIndex_].active = active;
  if (component.lateUpdateIndex_ < lateUpdateCalls.size()) lateUpdateCalls[component.lateUpdateIndex_].active = active;
}

void EngineState::CompactFrameList() {
  if (frameWalkers > 0 || frameHoles == 0) return;
  std::size_t kept = 0;
  for (Component* component : frameList) {
    if (component == nullptr) continue;
    component->frameIndex_ = kept;
    frameList[kept++] = component;
  }
  frameList.resize(kept);
  Compact(updateCalls, [](Component& c) -> std::size_t& { return c.updateIndex_; });
  Compact(lateUpdateCalls, [](Component& c) -> std::size_t& { return c.lateUpdateIndex_; });
  frameHoles = 0;
}

// The pointer lasts only until a scene is added or erased, so code that runs callbacks should keep
// the handle and look it up again.
SceneData* EngineState::FindScene(int handle) {
  for (SceneData& scene : scenes) {
    if (scene.handle == handle) return &scene;
  }
  return nullptr;
}

SceneData& EngineState::SceneForNewObjects() {
  // Handles start at 1, so a buildingScene of 0 matches nothing and the active scene is used.
  if (SceneData* building = FindScene(buildingScene)) return *building;
  if (SceneData* active = FindScene(activeScene)) return *active;
  throw InvalidOperationException("There is no active scene");
}

SceneData& EngineState::NewScene(std::string name, int buildIndex) {
  SceneData scene;
  scene.handle = nextSceneHandle++;
  scene.name = std::move(name);
  scene.buildIndex = buildIndex;
  scenes.push_back(std::move(scene));
  return scenes.back();
}

void EngineState::KeepAcrossLoads(GameObject& object) {
  Transform* root = object.transform()->root();
  auto kept = std::find_if(scenes.begin(), scenes.end(), [](const SceneData& s) { return s.keptAcrossLoads; });
  int handle;
  if (kept != scenes.end()) {
    handle = kept->handle;
  } else {
    SceneData& created = NewScene("DontDestroyOnLoad", -1);
    created.keptAcrossLoads = true;
    handle = created.handle;
  }
  if (root->gameObject()->sceneHandle_ == handle) return;
  // The root must leave its old list before it joins the new one. The whole tree moves, even when
  // the call named a child.
  root->Detach();
  root->SetScene(handle);
  FindScene(handle)->roots.PushBack(root);
}

const RegisteredScene* EngineState::FindRegistered(const std::variant<std::string, int>& scene) const {
  for (const RegisteredScene& entry : registeredScenes) {
    if (const auto* name = std::get_if<std::string>(&scene); name != nullptr && entry.name == *name) return &entry;
    if (const auto* index = std::get_if<int>(&scene); index != nullptr && entry.buildIndex == *index) return &entry;
  }
  return nullptr;
}

void EngineState::LoadSceneNow(const PendingSceneLoad& load) {
  const RegisteredScene* found = FindRegistered(load.scene);
  if (found == nullptr) throw ArgumentException("The scene to load is not registered", "scene");
  const RegisteredScene entry = *found;  // the builder may register scenes
  loadingScene = true;
  const int handle = NewScene(entry.name, entry.buildIndex).handle;
  if (load.mode == LoadSceneMode::Single) {
    // The new scene is active first, so objects that OnDestroy callbacks make land in it.
    activeScene = handle;
    // With scenes 1 (ordinary), 2 (kept across loads) and 3 (being loaded), this holds just 1.
    // Handles stay valid if a destroy callback adds a scene.
    std::vector<int> unloaded;
    for (const SceneData& scene : scenes) {
      if (!scene.keptAcrossLoads && scene.handle != handle) unloaded.push_back(scene.handle);
    }
    for (int old : unloaded) {
      std::vector<Ref<GameObject>> roots;
      for (Transform* root : FindScene(old)->roots) roots.emplace_back(root->gameObject());
      for (const auto& root : roots) Object::DestroyImmediate(root.Get());
      // A root that a callback put back in this scene goes without callbacks.
      const std::vector<Transform*> left = FindScene(old)->roots.ToVector();
      for (Transform* root : left) root->gameObject()->ReleaseTree();
    }
    std::erase_if(scenes, [&](const SceneData& scene) {
      return std::find(unloaded.begin(), unloaded.end(), scene.handle) != unloaded.end();
    });
  }
  buildingScene = handle;
  // A builder that throws does not end the load: the flags below are still reset, what it built
  // stays, and the handlers run.
  Guarded(entry.build);
  buildingScene = 0;
  loadingScene = false;
  const auto handlers = sceneLoaded;
  for (const auto& [id, handler] : handlers) Guarded([&, &handler = handler] { handler(Scene(handle), load.mode); });
  // Loads asked for by the builder or the handlers, between frames, follow now.
  while (!inFrame && !loadingScene && !pendingSceneLoads.empty()) {
    // Copied and erased before loading, because the nested call takes its argument by reference
    // and may empty this queue itself.
    const PendingSceneLoad next = pendingSceneLoads.front();
    pendingSceneLoads.erase(pendingSceneLoads.begin());
    Guarded([&] { LoadSceneNow(next); });
  }
}

}  // namespace kova::platform::detail
