/*
 * Keeps one provider slot per script global in an array parallel to kGlobals, so a name's position
 * there is its slot number. SetProvider fills or empties a slot, and RegisterInstance calls the
 * filled ones to set the globals of a state.
 */
#include "runtime/luahost/lua_register.h"

#include <lua.hpp>

#include <algorithm>

#include "platform/core/exception.h"
#include "platform/lua/stack.h"
#include "runtime/luahost/lua_engine.h"

namespace kova {

namespace {

std::array<LuaRegister::Provider, LuaRegister::kGlobals.size()>& Providers() {
  // Built on first use, so a provider may be set even while other statics are still being
  // initialised.
  static std::array<LuaRegister::Provider, LuaRegister::kGlobals.size()> providers;
  return providers;
}

std::size_t IndexOf(std::string_view global) {
  const auto* found = std::find(LuaRegister::kGlobals.begin(), LuaRegister::kGlobals.end(), global);
  if (found == LuaRegister::kGlobals.end()) {
    throw platform::ArgumentException("Not one of the client's script globals: " + std::string(global), "global");
  }
  return static_cast<std::size_t>(found - LuaRegister::kGlobals.begin());
}

platform::Value LuaEngineInstance() { return platform::Value(platform::BoxShared(LuaEngine::Instance())); }

}  // namespace

void LuaRegister::SetProvider(std::string_view global, Provider provider) {
  Providers()[IndexOf(global)] = std::move(provider);
}

bool LuaRegister::HasProvider(std::string_view global) {
  return static_cast<bool>(Providers()[IndexOf(global)]) || global == "C_LuaEngine";
}

void LuaRegister::RegisterInstance(lua_State* L) {
  for (std::size_t i = 0; i < kGlobals.size(); ++i) {
    const Provider& provider = Providers()[i];
    // An empty slot is skipped, except C_LuaEngine's, which falls back to LuaEngineInstance below.
    if (!provider && kGlobals[i] != "C_LuaEngine") continue;
    platform::lua::Push(L, provider ? provider() : LuaEngineInstance());
    // The copy supplies the terminating zero that a string_view does not promise.
    lua_setglobal(L, std::string(kGlobals[i]).c_str());
  }
}

void LuaRegister::Reset() { Providers() = {}; }

}  // namespace kova
