// KovaGame: the game entry, the component boot adds by its type name "Assets.Script.KovaGame".
// Created: marks the main thread, installs the game's step table. First frame: reports 20101,
// registers the first-package font, reads the manifests; their completion installs the UI
// toolkit's hooks and reads the preload list, whose message starts the preload batch, whose
// completion starts Lua and the release check. It forwards the back key, pause and quit to the
// scripts and tears every service down in a fixed order when destroyed. Calls into services
// other parts build go through GameSeams. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "platform/core/callable.h"
#include "platform/engine.h"

namespace kova {

class KovaGame : public platform::Behaviour {
 public:
  static KovaGame* instance() { return _instance.Get(); }
  static bool homeResume() { return _homeResume; }
  // The socket layer clears it on each heartbeat.
  static void SethomeResume(bool value) { _homeResume = value; }

  // The toolkit's hooks: loaders, shader lookup, log, dispose and sound.
  static void InitKovaUIAgent();

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnApplicationPause(bool pauseStatus) override;
  void OnApplicationQuit() override;
  void OnDestroy() override;

 private:
  void StartPreLoad();
  void DoPreload(std::vector<std::string> list);
  void PreLoadComplete();
  void StartLua();
  static void EmptyDownloadFolder();

  static inline platform::Ref<KovaGame> _instance;
  static inline bool _homeResume = false;
  platform::Callable _preloadListener;
};

}  // namespace kova
