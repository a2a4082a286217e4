/*
 * Owns one Lua state from Awake to Destroy. Waking opens the JSON modules, binds the native
 * layers, attaches the looper and then runs the scripts' Main, in that order, because Main may use
 * what came before it. Scene loads are passed on to the scripts afterwards. Destroy undoes this in
 * reverse dependency: whatever refers to the state goes first, then the state, then the component.
 */
#include "runtime/luahost/lua_engine_client.h"

#include <lua.hpp>

#include <thread>

#include "boot/boot.h"
#include "foundation/foundation.h"
#include "platform/core/exception.h"
#include "platform/core/main_thread_queue.h"
#include "platform/engine/game_object.h"
#include "platform/lua.h"
#include "runtime/luahost/lua_host_seams.h"
#include "runtime/luahost/lua_register.h"
#include "runtime/runtime.h"
#include "uikit/uikit.h"

extern "C" {
int luaopen_cjson(lua_State* L);
int luaopen_cjson_safe(lua_State* L);
}

namespace kova {

namespace {

// Opens one C module in protected mode and stores it in the registry's "_LOADED" table.
void LoadCModule(lua_State* L, lua_CFunction open, const char* name) {
  // The table stays below the call's result on the stack: success pops the module by storing it
  // and then the table, failure pops the message and the table. Either way the stack ends as it
  // began.
  lua_getfield(L, LUA_REGISTRYINDEX, "_LOADED");
  lua_pushcfunction(L, open);
  if (lua_pcall(L, 0, 1, 0) != 0) {
    // Copied before the pop, because the text belongs to Lua and may be collected once it is off
    // the stack.
    std::string message = lua_tostring(L, -1) ? lua_tostring(L, -1) : "unknown error";
    lua_pop(L, 2);
    throw platform::LuaException("Opening " + std::string(name) + " failed: " + message, {});
  }
  lua_setfield(L, -2, name);
  lua_pop(L, 1);
}

}  // namespace

LuaEngineClient::LuaEngineClient() = default;

LuaEngineClient::~LuaEngineClient() = default;

void LuaEngineClient::Awake() {
  _luaState = std::make_unique<platform::LuaState>();
  OpenCJson();
  lua_settop(_luaState->L(), 0);
  OnLoadFinished();
  platform::Ref<LuaEngineClient> self(this);
  _sceneLoadedId = platform::SceneManager::AddSceneLoaded([self](platform::Scene scene, platform::LoadSceneMode mode) {
    if (LuaEngineClient* client = self.Get()) client->OnSceneLoaded(scene, mode);
  });
}

void LuaEngineClient::OnDestroy() { Destroy(); }

void LuaEngineClient::OpenCJson() {
  lua_State* L = _luaState->L();
  LoadCModule(L, luaopen_cjson, "cjson");
  // The dot is part of a single key, so require("cjson.safe") finds the module under its whole
  // name.
  LoadCModule(L, luaopen_cjson_safe, "cjson.safe");
}

void LuaEngineClient::OnLoadFinished() {
  Bind();
  StartLooper();
  StartMain();
}

void LuaEngineClient::Bind() {
  lua_State* L = _luaState->L();
  platform::BindLua(L);
  foundation::BindLua(L);
  uikit::BindLua(L);
  boot::BindLua(L);
  runtime::BindLua(L);
  if (LuaHostSeams::bindUpperLayers) LuaHostSeams::bindUpperLayers(L);
  // Needs this component as well as the state, unlike the binders above.
  platform::OpenLuaRoutines(L, *this);
  LuaRegister::RegisterInstance(L);
}

void LuaEngineClient::StartLooper() {
  auto* looper = gameObject()->AddComponent<platform::LuaLooper>();
  looper->SetState(*_luaState);
  _looper = platform::Ref<platform::LuaLooper>(looper);
}

void LuaEngineClient::StartMain() {
  // Loading the file has to come before the lookups, which read the Main table it defines.
  _luaState->DoFile("Main");
  _getTracebackFunc = GetFunction("Main.getTraceback");
  _levelLoaded = GetFunction("Main.onLevelWasLoaded");
  // The logger asks on whatever thread logs: only the main thread reaches the state.
  platform::Ref<LuaEngineClient> self(this);
  GLog::SetgetLuaTraceback([self]() -> std::string {
    if (!platform::MainThreadQueue::IsMainThread()) return {};
    LuaEngineClient* client = self.Get();
    return client ? client->GetLuaTraceback() : std::string();
  });
  // Main.main is required, while the two functions looked up above may be missing and are then
  // skipped. The traceback hook is already set here, so errors logged during start-up can carry a
  // script traceback.
  std::optional<platform::LuaFunction> main = GetFunction("Main.main");
  if (!main) throw platform::InvalidOperationException("The scripts define no Main.main");
  main->Call();
  main->Dispose();
}

std::optional<platform::LuaTable> LuaEngineClient::GetTable(std::string_view name) const {
  return _luaState ? _luaState->GetTable(name) : std::nullopt;
}

std::optional<platform::LuaFunction> LuaEngineClient::GetFunction(std::string_view name) const {
  return _luaState ? _luaState->GetFunction(name) : std::nullopt;
}

void LuaEngineClient::DisposeObject(platform::Object* obj) {
  if (_luaState && obj != nullptr) _luaState->ObjectTable().DisposeObject(obj);
}

void LuaEngineClient::DisposeObject(const platform::ObjectBox& obj) {
  if (_luaState) _luaState->ObjectTable().DisposeObject(obj);
}

std::int32_t LuaEngineClient::DisposeNullObject() {
  return _luaState ? _luaState->ObjectTable().DisposeNullObjects() : 0;
}

void LuaEngineClient::Destroy() {
  // Destroying the component at the end can lead back here through OnDestroy, and the quit handler
  // may also ask for it; both return at this check.
  if (!_luaState || _destroying) return;
  _destroying = true;
  LoopManager::RemoveFromFrame(Key(platform::Value(static_cast<platform::Object*>(this))));
  // The exchange leaves 0, which means no handler is registered.
  if (_sceneLoadedId != 0) platform::SceneManager::RemoveSceneLoaded(std::exchange(_sceneLoadedId, 0));
  // A failing quit handler must not keep the state open: a reload's next client depends on it.
  try {
    if (auto quit = _luaState->FindFunction("OnApplicationQuit")) quit->Call();
  } catch (const std::exception& e) {
    GLog::Error("OnApplicationQuit failed: " + platform::DescribeException(e));
  }
  // Function references and the looper are released while the state is still open, since they
  // depend on it.
  _levelLoaded.reset();
  _getTracebackFunc.reset();
  platform::Object::DestroyImmediate(_looper.Get());
  _looper = {};
  _luaState.reset();
  // Must stay last: the component ends here, so no member may be used after it.
  platform::Object::DestroyImmediate(this);
}

std::string LuaEngineClient::GetLuaTraceback() {
  if (!_getTracebackFunc || !_getTracebackFunc->IsValid() || !platform::MainThreadQueue::IsMainThread()) return {};
  // A nil result from the scripts becomes an empty traceback.
  return _getTracebackFunc->Invoke<std::optional<std::string>>().value_or(std::string());
}

void LuaEngineClient::OnSceneLoaded(platform::Scene scene, platform::LoadSceneMode) { OnLevelLoaded(scene.buildIndex()); }

void LuaEngineClient::OnLevelLoaded(std::int32_t level) {
  if (!_luaState) return;
  if (_levelLoaded) _levelLoaded->Call(level);
  // Runs after the scripts' own handler, and also when they define none.
  _luaState->RefreshDelegates();
}

}  // namespace kova
