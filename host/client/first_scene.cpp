#include "host/client/first_scene.h"

#include "platform/console.h"
#include "platform/engine.h"
#include "platform/reflection.h"
#include "platform/reflection/components_by_name.h"
#include "platform/ui.h"

namespace kova::host {
namespace {

using namespace kova::platform;

// Stands in for the boot layer's Launcher: marks where the client's start-up would begin.
class StandInLauncher : public Behaviour {
 protected:
  void Awake() override { Console::Log("Launcher: first scene started (boot layer not linked)"); }
};

void BuildFirstScene() {
  GameObject* boot = GameObject::Create(kBootObjectName);
  if (AddComponent(*boot, "Launcher") == nullptr) {
    Console::Error("The first scene's boot object has no Launcher: no type is registered under that name");
  }
  GameObject::Create("UIRoot");
  // Pointer and touch input reach the UI through the scene's one event system.
  GameObject::Create("EventSystem")->AddComponent<EventSystem>();
}

}  // namespace

void RegisterFirstScene() {
  if (Types::Find("Launcher") == nullptr) Types::Register<StandInLauncher, Behaviour>("Launcher", "Host");
  SceneManager::RegisterScene(kFirstSceneName, 0, BuildFirstScene);
}

}  // namespace kova::host
