// LuaEngineClient: the component holding the one script state. Adding it opens the state (cjson,
// every layer bound, the C_ globals, routines hosted here), adds the looper, runs "Main" and calls
// "Main.main"; an error there escapes into the engine, which logs it. Destroy (or destroying the
// component) calls "OnApplicationQuit" and closes the state. Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/scene.h"
#include "platform/lua/looper.h"
#include "platform/lua/lua_state.h"
#include "platform/lua/object_table.h"
#include "platform/lua/reference.h"

namespace kova {

class LuaEngineClient : public platform::Behaviour {
 public:
  LuaEngineClient();
  ~LuaEngineClient() override;

  // Dotted global lookups on this state (misses reported through the binding's info hook);
  // none once the state is closed.
  std::optional<platform::LuaTable> GetTable(std::string_view name) const;
  std::optional<platform::LuaFunction> GetFunction(std::string_view name) const;
  // Drops the object's handle from the object table, when it has one.
  void DisposeObject(platform::Object* obj);
  void DisposeObject(const platform::ObjectBox& obj);
  // Drops the handles of destroyed engine objects; returns how many.
  std::int32_t DisposeNullObject();
  // Calls "OnApplicationQuit" (its error logged, never stopping the teardown), closes the state
  // and destroys this component; the object stays. Nothing once the state is closed.
  void Destroy();
  // "Main.getTraceback"'s text; "" without it, without a state or off the main thread.
  std::string GetLuaTraceback();
  void OnSceneLoaded(platform::Scene scene, platform::LoadSceneMode mode);
  void OnLevelLoaded(std::int32_t level);

  // The start steps, in the order Awake runs them.
  void OpenCJson();
  void OnLoadFinished();
  void Bind();
  void StartLooper();
  void StartMain();

  // The state's object table; null once closed.
  platform::LuaObjectTable* luaTranslator() const { return _luaState ? &_luaState->ObjectTable() : nullptr; }
  platform::LuaState* luaState() const { return _luaState.get(); }
  bool IsLive() const { return _luaState != nullptr; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  std::unique_ptr<platform::LuaState> _luaState;
  platform::Ref<platform::LuaLooper> _looper;
  std::optional<platform::LuaFunction> _levelLoaded;
  std::optional<platform::LuaFunction> _getTracebackFunc;
  platform::SceneLoadedId _sceneLoadedId = 0;
  bool _destroying = false;
};

}  // namespace kova
