// The Lua host's calls into services built elsewhere: the asset cache's script bundles, the
// reload's bundle steps, the loss reporter's server-clock event and the bind steps of the layers
// above this one. Each slot does what "nothing there" means until its owner fills it at start-up
// (no bundle found, nothing to dispose, a batch that completes at once, no binding). Main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct lua_State;

namespace kova {

// One resolved script bundle as the script reader keeps it (the asset cache's AssetVO).
class ScriptBundle {
 public:
  virtual ~ScriptBundle() = default;
  // The bytes of the text asset of that name (read, copied, the asset unloaded), or none.
  virtual std::optional<std::vector<std::uint8_t>> ReadText(const std::string& assetName) = 0;
  // AssetVO.Destroy: the cache's handle released. A second call does nothing.
  virtual void Destroy() = 0;
};

struct LuaHostSeams {
  // ResPool.GetAssetVO(bundle): the handle of a loaded bundle, never loading one; null when the
  // bundle is not loaded. Empty slot: the engine's loaded bundles are searched by name.
  static inline std::function<std::shared_ptr<ScriptBundle>(const std::string& abName)> getScriptBundle;
  // MemoryDispose.DisposeAllAB(): every non-batch bundle destroyed (reload).
  static inline std::function<void()> disposeAllBundles;
  // AssetLoader.DoBatchLoad(LoaderUtil.luaList, ...) with dependencies: `progress(current,
  // total)` per loaded entry, then `complete` once. Empty slot: `complete` runs at once.
  static inline std::function<void(std::function<void(int current, int total)> progress, std::function<void()> complete)>
      batchLoadScripts;
  // GameSendLose.getServerTime = source: the loss reporter's server clock.
  static inline std::function<void(std::function<std::int32_t()> source)> setLossServerClock;
  // ApkLoading.ShowProgress(rate, text, duration) during a reload.
  static inline std::function<void(float rate, const std::string& text, float duration)> showLoadingProgress;
  // SDKCallback.RegisterLuaCallback(fun) / UnregisterLuaCallback().
  static inline std::function<void(std::function<void(const std::string&)> fun)> registerSdkCallback;
  static inline std::function<void()> unregisterSdkCallback;
  // The bind steps of the layers this one cannot name (the modules, the debug tools), run after
  // the runtime's own BindLua in every new state.
  static inline std::function<void(lua_State*)> bindUpperLayers;

  // Every slot empty again (tests).
  static void Reset();
};

}  // namespace kova
