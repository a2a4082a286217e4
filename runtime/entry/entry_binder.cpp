/*
 * Publishes the entry helpers to Lua. Each class is declared to the platform under a name and then
 * bound to the Lua state under the same name. The utility classes expose static functions only, so
 * scripts call them without an object; SceneTrigger is a component and exposes instance members.
 */
#include "runtime/entry/entry_binder.h"

#include "platform/lua.h"
#include "runtime/entry/entry_components.h"
#include "runtime/entry/game_object_util.h"
#include "runtime/entry/lang_util.h"

namespace kova {

namespace lua = platform::lua;

void BindEntry(lua_State* L) {
  platform::DeclareClass<GameObjectUtil>("GameObjectUtil");
  // The quoted names are what scripts call, so renaming a C++ method leaves scripts working as
  // long as its string stays the same.
  lua::Class<GameObjectUtil>(L, "GameObjectUtil")
      .Static("CreateGameObj", &GameObjectUtil::CreateGameObj)
      .Static("SetGameObjLayer", &GameObjectUtil::SetGameObjLayer)
      .Static("SetGameObjTag", &GameObjectUtil::SetGameObjTag)
      .Static("SetGameObjTagAndLayer", &GameObjectUtil::SetGameObjTagAndLayer)
      .Static("GetChildByName", &GameObjectUtil::GetChildByName)
      .Static("GetChildObjByName", &GameObjectUtil::GetChildObjByName)
      .Static("GetChildComponent", &GameObjectUtil::GetChildComponent)
      .Static("GetComponentsInChildren", &GameObjectUtil::GetComponentsInChildren)
      .Static("AddComponent", &GameObjectUtil::AddComponent)
      .Static("AddBoxCollider2D", &GameObjectUtil::AddBoxCollider2D);

  platform::DeclareClass<LangUtil>("LangUtil");
  lua::Class<LangUtil>(L, "LangUtil")
      .Static("Illegal", &LangUtil::Illegal)
      .Static("HasIllegal", &LangUtil::HasIllegal)
      .Static("AllChinese", &LangUtil::AllChinese);

  platform::DeclareClass<PlatformExtUtil>("PlatformExtUtil");
  lua::Class<PlatformExtUtil>(L, "PlatformExtUtil")
      .Static("GetSign", &PlatformExtUtil::GetSign)
      .Static("GetMTime", &PlatformExtUtil::GetMTime);

  // The base class is named in both the declaration and the binding. Field "data" and SetData
  // write the same value, which the next click sends.
  platform::DeclareClass<SceneTrigger, platform::Behaviour>("SceneTrigger");
  lua::Class<SceneTrigger, platform::Behaviour>(L, "SceneTrigger")
      .Field("data", &SceneTrigger::data)
      .Method("SetData", &SceneTrigger::SetData);
}

}  // namespace kova
