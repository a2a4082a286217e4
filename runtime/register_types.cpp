#include "platform/reflection.h"
#include "runtime/entry/entry_components.h"
#include "runtime/entry/kova_game.h"
#include "runtime/luahost/lua_engine_client.h"
#include "runtime/net/message_fields.h"
#include "runtime/runtime.h"

namespace kova::runtime {

// The default group: boot finds the entry by its plain name.
void RegisterTypes() {
  platform::Types::Register<KovaGame, platform::Behaviour>("Assets.Script.KovaGame");
  platform::Types::Register<ModuleCreateOptions, platform::Behaviour>("Assets.Script.ModuleCreateOptions")
      .Field("viewType", &ModuleCreateOptions::viewType)
      .Field("autoLoad", &ModuleCreateOptions::autoLoad)
      .Field("customViewType", &ModuleCreateOptions::customViewType);
  platform::Types::Register<CardTouch, platform::Behaviour>("Assets.Script.CardTouch");
  platform::Types::Register<SceneTrigger, platform::Behaviour>("Assets.Script.SceneTrigger");
  // The Lua host's component (on the object "LuaEngineClient").
  platform::Types::Register<LuaEngineClient, platform::Behaviour>("LuaHost.LuaEngineClient", "LuaHost");
  // The base of the term codec's message classes.
  Com::KvEngine::Net::MessageTypes::RegisterBase();
}

}  // namespace kova::runtime
