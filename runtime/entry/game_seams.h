// The game runtime's calls into services that other parts of the client build (the Lua host,
// the loss reporter, the report sender, the start-up screens, the SDK bridge, the socket, the
// update manager, the model runtimes): one slot per call, each doing what "nothing there" means
// (no call, the empty answer) until the class that serves it fills it at start-up. Main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/value.h"
#include "platform/bundles/asset_bundle.h"
#include "platform/engine.h"

namespace kova {

struct GameSeams {
  // ---- Lua host (LuaEngine) ----
  // LuaEngine.version: the script reload counter; 0 while there is no Lua host.
  static inline std::function<std::int32_t()> luaVersion;
  // LuaEngine.DisposeObject(obj): the script binding forgets a destroyed object.
  static inline std::function<void(platform::Object*)> disposeObject;
  // LuaEngine.DoDispatcher(name, arg): raises an event to the scripts ("Dispatcher.dispatch").
  static inline std::function<void(const std::string&, const platform::Value&)> doDispatcher;
  // LuaEngine.DoBackPress(), LuaEngine.DoNetClose().
  static inline std::function<void()> doBackPress;
  static inline std::function<void()> doNetClose;
  // LuaEngine.InitEngine(root): starts the script state with the game entry's object as root.
  static inline std::function<void(platform::GameObject*)> initEngine;
  // LuaEngine.DestroyClient(true, none), then the LuaEngine singleton destroyed.
  static inline std::function<void()> destroyLuaEngine;
  // GlobalDataManager.MarkMainThread() and GlobalDataManager.Dispose().
  static inline std::function<void()> markMainThread;
  static inline std::function<void()> disposeGlobalData;

  // ---- loss reporter and report sender (step reports go through BootServices::SendLose) ----
  // GameSendLose.SetSendLoseDic(table): installs the game's step table (code, step name).
  static inline std::function<void(const std::vector<std::pair<std::string, std::string>>&)> setSendLoseDic;
  // SendLoseToServer.Stop(), then its singleton destroyed.
  static inline std::function<void()> stopSendLoseToServer;

  // ---- start-up screens, first-package resources, SDK bridge, update, socket ----
  // ApkLoading: the centre text with the bottom panel hidden; the bar to `value` over `time` seconds.
  static inline std::function<void(const std::string&)> showLoadingCenterText;
  static inline std::function<void(float value, const std::string& text, float time)> showLoadingProgress;
  // FirstResManager.fontAb: the first-package font bundle (null while none is loaded).
  static inline std::function<platform::AssetBundle*()> firstFontBundle;
  // FirstResManager.Dispose().
  static inline std::function<void()> disposeFirstRes;
  // SDKInterface.DestroyInstance().
  static inline std::function<void()> destroySdkInterface;
  // Single.DestroyInstance of KovaConnection, UpdateManager, SystemAlert and ApkLoading.
  static inline std::function<void()> destroyKovaConnection;
  static inline std::function<void()> destroyUpdateManager;
  static inline std::function<void()> destroySystemAlert;
  static inline std::function<void()> destroyApkLoading;

  // ---- platform libraries and debug tools ----
  // The 2D character-model runtime's global initialisation and release.
  static inline std::function<void()> initModelRuntime;
  static inline std::function<void()> releaseModelRuntime;
  // Adds the debugger window component to the boot object (debug builds).
  static inline std::function<void(platform::GameObject*)> addDebuggerWindow;

  // Every slot empty again (tests).
  static void Reset();
};

}  // namespace kova
