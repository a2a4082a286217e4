// Scenes: registered builder functions stand in for scene files. Loading a scene in the single
// mode destroys every object except those kept by DontDestroyOnLoad (OnDisable and OnDestroy
// run), then runs the builder; the additive mode keeps the loaded scenes. A load asked for
// during a frame is carried out at the end of that frame (after the deferred destroys); between
// frames it happens inside the call. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kova::platform {

class GameObject;
class Object;

enum class LoadSceneMode { Single = 0, Additive = 1 };

// A loaded scene, by handle: a copy stays valid as a value; IsValid() turns false once unloaded.
class Scene {
 public:
  Scene() = default;
  explicit Scene(int handle) : handle_(handle) {}

  int handle() const { return handle_; }
  bool IsValid() const;
  bool isLoaded() const { return IsValid(); }
  std::string name() const;  // "" when not valid
  int buildIndex() const;    // -1 for scenes not registered (the engine's first, "DontDestroyOnLoad")
  int rootCount() const;
  std::vector<GameObject*> GetRootGameObjects() const;

  friend bool operator==(const Scene&, const Scene&) = default;

 private:
  int handle_ = 0;
};

using SceneLoadedId = std::uint64_t;

class SceneManager {
 public:
  // Registering a name or build index again replaces the builder.
  static void RegisterScene(std::string name, int buildIndex, std::function<void()> build);
  // ArgumentException for a scene never registered. An exception from the builder is written
  // to the engine console; the scene stays loaded with what was built.
  static void LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
  static void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);

  // Where new objects go. The engine starts with an empty scene "Untitled" (build index -1).
  static Scene GetActiveScene();
  static int sceneCount();
  static Scene GetSceneAt(int index);  // in load order; IndexOutOfRangeException outside

  // The scene-loaded notification, after the builder ran, with the loaded scene and the mode.
  static SceneLoadedId AddSceneLoaded(std::function<void(Scene, LoadSceneMode)> handler);
  static void RemoveSceneLoaded(SceneLoadedId id);
};

// Keeps the object's whole hierarchy (the root of a scene object, or of a component's object)
// across scene loads, in the scene "DontDestroyOnLoad". Objects outside scenes (assets) need
// nothing and are left as they are.
void DontDestroyOnLoad(Object* object);

}  // namespace kova::platform
