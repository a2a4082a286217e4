// Main: the start-up driver on the boot object. It hosts the foundation's routines
// (SystemConfig::main), ticks LoopManager::Loop every frame for the life of the client (nothing
// else may), and runs the start-up chain from the configuration load to adding the game entry
// "Assets.Script.KovaGame" to its own object. Each step is the callback of the one before.
#pragma once

#include "platform/engine/component.h"

namespace kova {

class Main : public platform::Behaviour {
 public:
  // 1334/750 in single precision: wider screens match the UI root's height, others its width.
  static constexpr float STANDARD_RATE = 1334.0f / 750.0f;
  // The type the chain adds at its end.
  static constexpr const char* kGameEntryType = "Assets.Script.KovaGame";

  // The steps of the chain, public so tests can drive one step at a time.
  void CreateBackgoundCamera();
  void OnSysCfgComplete();
  void DelOldRes();
  void FistResLoadComplete();
  void SetGameParam();
  void GameInitComplete();
  void CheckUpdata();
  void UpdataComplete();
  void StartKovaGame();

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
};

}  // namespace kova
