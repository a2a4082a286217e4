/*
 * Owns the life of the script client and the function references that native code calls through.
 * InitEngine installs the hooks and creates the client; Reload tears it down and builds another on
 * the same client object. Cached functions belong to one Lua state, so each teardown clears them
 * before that state closes. Work that is put off, such as the one-frame wait or a queued log line,
 * holds the engine weakly and does nothing once the engine is gone.
 */
#include "runtime/luahost/lua_engine.h"

#include "foundation/coroutine_util.h"
#include "foundation/glog.h"
#include "foundation/loop_manager.h"
#include "foundation/system_config.h"
#include "platform/bundles/asset_bundle.h"
#include "platform/engine/routine.h"
#include "platform/engine/transform.h"
#include "platform/lua/lua_binding.h"
#include "runtime/luahost/global_data_manager.h"
#include "runtime/luahost/lua_host_seams.h"

namespace kova {

namespace {

// The action is taken by value, so it lives in the coroutine's own frame while the routine is
// suspended.
platform::Routine AfterOneFrame(std::function<void()> action) {
  co_await platform::NextFrame{};
  action();
}

void ShowLoadingProgress(float rate, float duration) {
  if (LuaHostSeams::showLoadingProgress) LuaHostSeams::showLoadingProgress(rate, "", duration);
}

}  // namespace

void LuaEngine::InitEngine(platform::GameObject* parent) {
  platform::LuaBinding::SetLogHooks({
      [](const std::string& text) { GLog::LuaPrint(text); },
      [](const std::string& text) { GLog::Error(text); },
      [](const std::string& text) { GLog::Warning(text); },
      [](const std::string& text) { GLog::Info(text); },
  });
  if (LuaHostSeams::setLossServerClock) LuaHostSeams::setLossServerClock(&GlobalDataManager::GetServerTime);
  // The binding's own delegate factory serves every Lua function handed to C++: the
  // factory hooks stay empty.
  _rootLayer = parent;
  // This comes last because a new client runs the scripts, which may already log or use the parent
  // object.
  CreateClient();
}

void LuaEngine::CreateClient() {
  _fileUtils = std::make_shared<LuaEngineFileUtils>();
  // The reader must be in place before the component is added, since the client loads "Main" when
  // it wakes.
  platform::LuaBinding::SetScriptReader(_fileUtils);
  // The client object outlives a client: DoDestroyClient clears only the component reference, so a
  // reload finds the object here and adds a new component to it.
  if (!_clientObj) {
    platform::GameObject* object = platform::GameObject::Create("LuaEngineClient");
    if (platform::GameObject* root = _rootLayer.Get()) object->transform()->SetParent(root->transform(), false);
    _clientObj = object;
  }
  if (!_currClient) _currClient = _clientObj->AddComponent<LuaEngineClient>();
}

void LuaEngine::Reload() {
  GLog::Warning("LuaEngine执行Reload~~~~~~~~~~~~~~~~~~~~~~~~");
  ++_version;
  if (LuaHostSeams::disposeAllBundles) LuaHostSeams::disposeAllBundles();
  LoopManager::DisposeMainActions();
  // Without script bundles there is nothing to load again, so the client is restarted at once.
  if (!SystemConfig::IsLuaFromAb()) {
    DestroyAndCreateClient();
    return;
  }
  if (_fileUtils) _fileUtils->UnloadAsset();
  // Raised only for the script load; DestroyAndCreateClient puts it back to Normal.
  platform::AssetBundle::SetBackgroundLoadingPriority(platform::ThreadPriority::High);
  std::weak_ptr<LuaEngine> self = weak_from_this();
  auto progress = [](int current, int total) {
    // Maps the load onto the bar from 0.3 to 0.9: 5 of 10 gives 0.5 * 0.6 + 0.3 = 0.6. The check
    // on the total avoids a division by zero. DestroyAndCreateClient then continues at 0.9.
    if (total > 0) ShowLoadingProgress(static_cast<float>(current) / static_cast<float>(total) * 0.6f + 0.3f, 0);
  };
  auto complete = [self] {
    if (auto engine = self.lock()) engine->DestroyAndCreateClient();
  };
  if (LuaHostSeams::batchLoadScripts) {
    LuaHostSeams::batchLoadScripts(progress, complete);
  } else {
    // With no loader installed the restart still takes place, directly.
    complete();
  }
}

void LuaEngine::DestroyAndCreateClient() {
  ShowLoadingProgress(0.9f, 1);
  platform::AssetBundle::SetBackgroundLoadingPriority(platform::ThreadPriority::Normal);
  std::weak_ptr<LuaEngine> self = weak_from_this();
  // Creation waits in the callback because the old client lives one more frame; CreateClient
  // called earlier would find it live and add none.
  DestroyClient(false, [self] {
    if (auto engine = self.lock()) engine->CreateClient();
  });
}

void LuaEngine::DestroyClient(bool immediately, Action callback) {
  // Cleared first, so that log lines already queued for the main thread are dropped by the second
  // check in SendLogToScripts.
  _isStartLuaLog.store(false, std::memory_order_release);
  GLog::SetattackDebugConsoleLog(nullptr);
  if (_fileUtils) _fileUtils->Dispose();
  if (LuaHostSeams::unregisterSdkCallback) LuaHostSeams::unregisterSdkCallback();
  ClearCachedFunctions();
  if (immediately) {
    DoDestroyClient(callback);
    return;
  }
  std::weak_ptr<LuaEngine> self = weak_from_this();
  CoroutineUtil::DoCoroutine(AfterOneFrame([self, callback = std::move(callback)] {
    if (auto engine = self.lock()) engine->DoDestroyClient(callback);
  }));
}

void LuaEngine::DoDestroyClient(const Action& callback) {
  if (LuaEngineClient* client = _currClient.Get()) {
    // A call during the one-frame wait may have cached a function of the old state.
    ClearCachedFunctions();
    // Closes the Lua state, which is why the cached functions are released just before.
    client->Destroy();
  }
  _currClient = nullptr;
  GlobalDataManager::Dispose();
  // Runs even when there was no client to destroy, so a restart works from that state too.
  if (callback) callback();
}

void LuaEngine::ClearCachedFunctions() {
  _luaDoDispatcher.reset();
  _luaDoNetRecieveHb.reset();
  _luaDoNetClose.reset();
  _luaDoSdkCallback.reset();
  _luaDoBackPress.reset();
  _luaSendLogStr.reset();
}

std::optional<platform::LuaTable> LuaEngine::GetTable(std::string_view name) const {
  LuaEngineClient* client = _currClient.Get();
  return client ? client->GetTable(name) : std::nullopt;
}

std::optional<platform::LuaFunction> LuaEngine::GetFunction(std::string_view name) const {
  LuaEngineClient* client = _currClient.Get();
  return client ? client->GetFunction(name) : std::nullopt;
}

template <class... A>
void LuaEngine::CallCached(std::optional<platform::LuaFunction>& cache, std::string_view name, const A&... args) {
  // A miss leaves the cache empty, so a function the scripts define later is found by a later
  // call. Once found, it is kept until ClearCachedFunctions, even if the scripts assign a new
  // function to that name.
  if (!cache) cache = GetFunction(name);
  if (cache) cache->Call(args...);
}

void LuaEngine::DoDispatcher(const std::string& eventName) { CallCached(_luaDoDispatcher, "Dispatcher.dispatch", eventName); }

void LuaEngine::DoDispatcher(const std::string& eventName, const std::string& text) {
  CallCached(_luaDoDispatcher, "Dispatcher.dispatch", eventName, text);
}

void LuaEngine::DoDispatcher(const std::string& eventName, const platform::Value& value) {
  CallCached(_luaDoDispatcher, "Dispatcher.dispatch", eventName, value);
}

void LuaEngine::DoNetRecieveHb(std::uint32_t serverTime) { CallCached(_luaDoNetRecieveHb, "Net.recieveHB", serverTime); }

void LuaEngine::DoNetClose() { CallCached(_luaDoNetClose, "Net.close"); }

void LuaEngine::DoSdkCallback(const std::string& result) {
  CallCached(_luaDoSdkCallback, "SDKCallback.onSdkCallback", result);
}

void LuaEngine::DoBackPress() { CallCached(_luaDoBackPress, "SDKCallback.onBackPress"); }

void LuaEngine::LuaLoadComplete() {
  std::weak_ptr<LuaEngine> self = weak_from_this();
  if (LuaHostSeams::registerSdkCallback) {
    LuaHostSeams::registerSdkCallback([self](const std::string& result) {
      if (auto engine = self.lock()) engine->DoSdkCallback(result);
    });
  }
  if (SystemConfig::IsDebug()) OpenLuaDebugLog();
}

GLog::DebugConsoleLog LuaEngine::ConsoleHook() {
  std::weak_ptr<LuaEngine> self = weak_from_this();
  return [self](const std::string& line, LogLevel level) {
    if (auto engine = self.lock()) engine->ReveiveLog(line, level);
  };
}

void LuaEngine::OpenLuaDebugLog() {
  // Set before the hook is installed, because DoSendLogStr drops lines while the flag is false.
  _isStartLuaLog.store(true, std::memory_order_release);
  GLog::SetLogGameConsole();
  GLog::SetattackDebugConsoleLog(ConsoleHook());
}

void LuaEngine::ReveiveLog(const std::string& text, LogLevel level) { DoSendLogStr(LogLevelName(level), text); }

void LuaEngine::DoSendLogStr(const std::string& logType, const std::string& logMsg) {
  if (!isStartLuaLog()) return;
  std::weak_ptr<LuaEngine> self = weak_from_this();
  // The strings are copied into the closure, since the caller may be on another thread and gone
  // before the main thread runs it.
  LoopManager::RunOnMainThread([self, logType, logMsg] {
    if (auto engine = self.lock()) engine->SendLogToScripts(logType, logMsg);
  });
}

void LuaEngine::SendLogToScripts(const std::string& logType, const std::string& logMsg) {
  // Asked again because forwarding may have been closed between queueing and running.
  if (!isStartLuaLog()) return;
  if (!_luaSendLogStr || !_luaSendLogStr->IsValid()) {
    // The lookup may log its miss: that line must not come back here.
    GLog::SetattackDebugConsoleLog(nullptr);
    _luaSendLogStr = GetFunction("DebugMgr.recieveLogStr");
    // On a miss the hook stays detached, so a missing script function does not cause a failed
    // lookup for each new log line. OpenLuaDebugLog installs the hook again, as does a later call
    // that finds the function.
    if (!_luaSendLogStr) return;
    GLog::SetattackDebugConsoleLog(ConsoleHook());
  }
  _luaSendLogStr->Call(logType, logMsg);
}

void LuaEngine::DisposeObject(platform::Object* obj) {
  LuaEngineClient* client = _currClient.Get();
  if (obj != nullptr && client != nullptr) client->DisposeObject(obj);
}

void LuaEngine::DisposeObject(const platform::ObjectBox& obj) {
  if (LuaEngineClient* client = _currClient.Get()) client->DisposeObject(obj);
}

std::int32_t LuaEngine::DisposeNullObject() {
  LuaEngineClient* client = _currClient.Get();
  return client ? client->DisposeNullObject() : 0;
}

platform::LuaObjectTable* LuaEngine::luaTranslator() const {
  LuaEngineClient* client = _currClient.Get();
  return client ? client->luaTranslator() : nullptr;
}

}  // namespace kova
