/*
 * Describes the Lua host's classes to a script state: names are declared first, then each class
 * gets its table of members. The C++ member pointers in those tables tie script names to
 * signatures, so renaming a method in C++ leaves the script name as written here, while changing
 * its parameters changes what scripts must pass.
 */
#include "runtime/luahost/luahost_binder.h"

#include "platform/lua.h"
#include "runtime/luahost/global_data_manager.h"
#include "runtime/luahost/lua_engine.h"
#include "runtime/luahost/lua_util.h"

namespace kova {

namespace lua = platform::lua;
using platform::Value;

void BindLuaHost(lua_State* L) {
  platform::DeclareClass<LuaEngine>("LuaEngine");
  platform::DeclareClass<LuaUtil>("LuaUtil");
  platform::DeclareClass<GlobalDataManager>("GlobalDataManager");
  // JsonData is only declared here, with no members bound. Scripts read such a node by handing it
  // to LuaUtil's GetJsonString or GetJsonData.
  platform::DeclareClass<platform::Json>("JsonData");
  platform::DeclareClass<platform::LuaObjectTable>("ObjectTranslator");

  lua::Class<platform::LuaObjectTable>(L, "ObjectTranslator")
      .Property("Count", &platform::LuaObjectTable::Count);

  using DispatchText = void (LuaEngine::*)(const std::string&, const std::string&);
  using DispatchValue = void (LuaEngine::*)(const std::string&, const Value&);
  using DispatchName = void (LuaEngine::*)(const std::string&);
  using DisposeOne = void (LuaEngine::*)(platform::Object*);
  // DoDispatcher and DisposeObject are cast to one exact signature, since the bare name of an
  // overloaded method does not say which is meant. DoDispatcher is bound three times under one
  // name: with a second text, with a value and with the name alone. Instance goes through a lambda
  // that asks LuaEngine::Instance() when it runs, so no pointer is captured at binding time.
  lua::Class<LuaEngine>(L, "LuaEngine")
      .StaticProperty("Instance", [] { return LuaEngine::Instance(); })
      .Static("DestroyInstance", &LuaEngine::DestroyInstance)
      .Method("InitEngine", &LuaEngine::InitEngine)
      .Method("CreateClient", &LuaEngine::CreateClient)
      .Method("Reload", &LuaEngine::Reload)
      .Method("DestroyClient", &LuaEngine::DestroyClient)
      .Method("GetTable", &LuaEngine::GetTable)
      .Method("GetFunction", &LuaEngine::GetFunction)
      .Method("DoDispatcher", static_cast<DispatchText>(&LuaEngine::DoDispatcher))
      .Method("DoDispatcher", static_cast<DispatchValue>(&LuaEngine::DoDispatcher))
      .Method("DoDispatcher", static_cast<DispatchName>(&LuaEngine::DoDispatcher))
      .Method("DoNetRecieveHb", &LuaEngine::DoNetRecieveHb)
      .Method("DoNetClose", &LuaEngine::DoNetClose)
      .Method("DoSdkCallback", &LuaEngine::DoSdkCallback)
      .Method("DoBackPress", &LuaEngine::DoBackPress)
      .Method("LuaLoadComplete", &LuaEngine::LuaLoadComplete)
      .Method("OpenLuaDebugLog", &LuaEngine::OpenLuaDebugLog)
      .Method("DoSendLogStr", &LuaEngine::DoSendLogStr)
      .Method("DisposeObject", static_cast<DisposeOne>(&LuaEngine::DisposeObject))
      .Method("DisposeNullObject", &LuaEngine::DisposeNullObject)
      .Property("version", &LuaEngine::version)
      .Property("luaTranslator", &LuaEngine::luaTranslator);

  // Behaviour is named as the base class. Destroy, the start steps, luaState and IsLive are left
  // out of this table, so teardown and start-up of the client are not offered to scripts here.
  lua::Class<LuaEngineClient, platform::Behaviour>(L, "LuaEngineClient")
      .Method("GetTable", &LuaEngineClient::GetTable)
      .Method("GetFunction", &LuaEngineClient::GetFunction)
      .Method("DisposeNullObject", &LuaEngineClient::DisposeNullObject)
      .Method("GetLuaTraceback", &LuaEngineClient::GetLuaTraceback)
      .Method("OnLevelLoaded", &LuaEngineClient::OnLevelLoaded)
      .Property("luaTranslator", &LuaEngineClient::luaTranslator);

  // These are bound as statics, so no LuaUtil object is needed.
  lua::Class<LuaUtil>(L, "LuaUtil")
      .Static("LuaLoadComplete", &LuaUtil::LuaLoadComplete)
      .Static("GetJsonString", &LuaUtil::GetJsonString)
      .Static("GetJsonData", &LuaUtil::GetJsonData)
      .Static("LuaTable2Dictionary", &LuaUtil::LuaTable2Dictionary);

  // mainThreadID is the one property here with a setter; IsEngineEditor and IsMainThread have a
  // getter alone.
  lua::Class<GlobalDataManager>(L, "GlobalDataManager")
      .StaticProperty("IsEngineEditor", &GlobalDataManager::IsEngineEditor)
      .Static("GetServerTime", &GlobalDataManager::GetServerTime)
      .Static("MarkMainThread", &GlobalDataManager::MarkMainThread)
      .StaticProperty("IsMainThread", &GlobalDataManager::IsMainThread)
      .StaticProperty("mainThreadID", &GlobalDataManager::mainThreadID, &GlobalDataManager::SetmainThreadID)
      .Static("Dispose", &GlobalDataManager::Dispose);
}

}  // namespace kova
