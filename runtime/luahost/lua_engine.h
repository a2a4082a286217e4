// LuaEngine: the one way client code reaches the scripts: starts, reloads and destroys the script
// client and makes the outgoing calls ("Dispatcher.dispatch", "Net.recieveHB", ...), each resolved
// once and kept, a missing function doing nothing; forwards debug log lines. Main thread only,
// except ReveiveLog, DoSendLogStr and isStartLuaLog, which any thread may call.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/glog.h"
#include "foundation/log_level.h"
#include "foundation/single.h"
#include "platform/core/value.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"
#include "platform/lua/object_table.h"
#include "platform/lua/reference.h"
#include "runtime/luahost/lua_engine_client.h"
#include "runtime/luahost/lua_engine_file_utils.h"

namespace kova {

class LuaEngine : public Single<LuaEngine>, public std::enable_shared_from_this<LuaEngine> {
 public:
  using Action = std::function<void()>;

  // Routes the binding's log hooks to GLog, gives the loss reporter its server clock, keeps
  // `parent` as the client object's parent and creates the client.
  void InitEngine(platform::GameObject* parent);
  // A new script reader installed; the client created when none is live.
  void CreateClient();
  // Version +1, bundles and queued main-thread actions dropped, then the client restarted
  // (after the script bundles are loaded again, in bundle mode).
  void Reload();
  // Closes log forwarding, drops the reader and the cached functions, then destroys the client
  // now or one frame later and runs `callback` (which may be empty).
  void DestroyClient(bool immediately, Action callback);

  // Dotted lookups on the live client; none without one. The caller owns the reference.
  std::optional<platform::LuaTable> GetTable(std::string_view name) const;
  std::optional<platform::LuaFunction> GetFunction(std::string_view name) const;

  // The outgoing calls. A script error raised inside reaches the caller as LuaException.
  void DoDispatcher(const std::string& eventName);
  void DoDispatcher(const std::string& eventName, const std::string& text);
  void DoDispatcher(const std::string& eventName, const char* text) { DoDispatcher(eventName, std::string(text)); }
  void DoDispatcher(const std::string& eventName, const platform::Value& value);
  void DoNetRecieveHb(std::uint32_t serverTime);
  void DoNetClose();
  void DoSdkCallback(const std::string& result);
  void DoBackPress();

  // The scripts' start-up is done: SDK results go to the scripts; debug builds open forwarding.
  void LuaLoadComplete();
  void OpenLuaDebugLog();
  // The console sink: any thread; queues the line for "DebugMgr.recieveLogStr" on the main thread.
  void ReveiveLog(const std::string& text, LogLevel level);
  void DoSendLogStr(const std::string& logType, const std::string& logMsg);
  bool isStartLuaLog() const { return _isStartLuaLog.load(std::memory_order_acquire); }

  // Object-table upkeep on the live client; nothing (0) without one.
  void DisposeObject(platform::Object* obj);
  void DisposeObject(const platform::ObjectBox& obj);
  std::int32_t DisposeNullObject();

  std::int32_t version() const { return _version; }
  platform::LuaObjectTable* luaTranslator() const;
  LuaEngineClient* currClient() const { return _currClient.Get(); }
  platform::GameObject* clientObj() const { return _clientObj.Get(); }
  const std::shared_ptr<LuaEngineFileUtils>& fileUtils() const { return _fileUtils; }

 private:
  template <class... A>
  void CallCached(std::optional<platform::LuaFunction>& cache, std::string_view name, const A&... args);
  void DestroyAndCreateClient();
  void DoDestroyClient(const Action& callback);
  // The console sink's hook, holding the engine weakly (the logger may call it from any thread).
  GLog::DebugConsoleLog ConsoleHook();
  void SendLogToScripts(const std::string& logType, const std::string& logMsg);
  void ClearCachedFunctions();

  platform::Ref<platform::GameObject> _rootLayer;
  platform::Ref<platform::GameObject> _clientObj;
  platform::Ref<LuaEngineClient> _currClient;
  std::shared_ptr<LuaEngineFileUtils> _fileUtils;
  std::atomic<bool> _isStartLuaLog{false};
  std::int32_t _version = 0;
  std::optional<platform::LuaFunction> _luaDoDispatcher;
  std::optional<platform::LuaFunction> _luaDoNetRecieveHb;
  std::optional<platform::LuaFunction> _luaDoNetClose;
  std::optional<platform::LuaFunction> _luaDoSdkCallback;
  std::optional<platform::LuaFunction> _luaDoBackPress;
  std::optional<platform::LuaFunction> _luaSendLogStr;
};

}  // namespace kova
