/*
 * Publishes the host hook class and its item record to a Lua state, one chained registration per
 * class, after which scripts reach the C++ members by the strings given here.
 */
#include "uikit/lua/agent_binder.h"

#include "platform/lua.h"
#include "uikit/agent/kova_ui_agent.h"
#include "uikit/lua/delegate_types.h"
#include "uikit/tabs/c_tab_navigation.h"

namespace kova::uikit {

namespace lua = platform::lua;

void BindAgent(lua_State* L) {
  // The constructor entry lets scripts create the record themselves and fill it before handing it
  // over.
  lua::Class<ItemVo>(L, "ItemVo")
      .Constructor<>()
      .Field("abName", &ItemVo::abName)
      .Field("getObject", &ItemVo::getObject)
      .Field("getInstance", &ItemVo::getInstance)
      .Field("onRelease", &ItemVo::onRelease);

  // Apart from the constructor, the entries are static and are reached on the class, not on an
  // object. Info carries two default values, an empty one and false. Both materials have a getter
  // alone, so scripts can read but not assign them.
  lua::Class<KovaUIAgent>(L, "KovaUIAgent")
      .Constructor<>()
      .StaticField("IsEditorMode", &KovaUIAgent::IsEditorMode)
      .Static("InitLoadProxy", &KovaUIAgent::InitLoadProxy)
      .Static("SetLoadShaderFun", &KovaUIAgent::SetLoadShaderFun)
      .Static("SetDisposeFun", &KovaUIAgent::SetDisposeFun)
      .Static("SetPlaySoundFun", &KovaUIAgent::SetPlaySoundFun)
      .Static("SetLogInfo", &KovaUIAgent::SetLogInfo)
      .Static("SetCheckOpenFun", &KovaUIAgent::SetCheckOpenFun)
      .Static("CheckOpen", &KovaUIAgent::CheckOpen)
      .Static("SetEditorSetDirty", &KovaUIAgent::SetEditorSetDirty)
      .Static("LoadUITexture", &KovaUIAgent::LoadUITexture)
      .Static("LoadUIPrefab", &KovaUIAgent::LoadUIPrefab)
      .Static("LoadShader", &KovaUIAgent::LoadShader)
      .Static("Dispose", &KovaUIAgent::Dispose)
      .Static("PlaySound", &KovaUIAgent::PlaySound)
      .Static("Info", &KovaUIAgent::Info, {platform::Value(), platform::Value(false)})
      .Static("EditorSetDirty", &KovaUIAgent::EditorSetDirty)
      .StaticProperty("grayMaterial", &KovaUIAgent::grayMaterial)
      .StaticProperty("defalutMaterial", &KovaUIAgent::defalutMaterial);
  // Nests a type table under KovaUIAgent, hence its place after the class registration.
  BindDelegateType(L, "KovaUIAgent.LoadShaderFun");
  BindDelegateType(L, "KovaUIAgent.CheckOpenFun");
}

}  // namespace kova::uikit
