// SDKCallback: the component on the persistent scene object "Shell" that receives the platform
// SDK's results (engine message "OnSdkCallback", one text) and hands each to the one registered
// script callback; results while none is registered are dropped. Main thread.
#pragma once

#include <functional>
#include <mutex>
#include <string>

#include "platform/engine/component.h"

namespace kova {

class SDKCallback : public platform::Behaviour {
 public:
  using LuaCallback = std::function<void(const std::string&)>;

  // Finds or makes "Shell", keeps it across scene loads, and adds the component when it has
  // none (a recreated bridge so never delivers a result twice).
  static void InitCallback();
  // Replaces any earlier callback.
  static void RegisterLuaCallback(LuaCallback fun);
  static void UnregisterLuaCallback();
  // The live component, or null.
  static SDKCallback* Instance();

  // The engine message from the Java side.
  void OnSdkCallback(const std::string& jsonstr);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  inline static std::mutex _lock;
  inline static LuaCallback _luaCallback;
};

}  // namespace kova
