// LuaRegister: publishes the six script globals "C_CameraModule", "C_SDKInterface",
// "C_RemoteDown", "C_ApkLoading", "C_SysAlert", "C_LuaEngine", in that order, into a new state.
// Each comes from a provider its owning layer registers at start-up; a global whose provider is
// missing is simply not published. Main thread.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/value.h"

struct lua_State;

namespace kova {

class LuaRegister {
 public:
  // The instance to publish (reading it makes the singleton when there is none yet).
  using Provider = std::function<platform::Value()>;
  static constexpr std::array<std::string_view, 6> kGlobals = {
      "C_CameraModule", "C_SDKInterface", "C_RemoteDown", "C_ApkLoading", "C_SysAlert", "C_LuaEngine"};

  // ArgumentException for a name not in kGlobals. An empty provider removes it.
  static void SetProvider(std::string_view global, Provider provider);
  static bool HasProvider(std::string_view global);
  // Sets each global that has a provider, in kGlobals order; a provider's failure reaches the
  // caller (the client's start).
  static void RegisterInstance(lua_State* L);

  // Every provider removed but C_LuaEngine's, which this layer always publishes (tests).
  static void Reset();
};

}  // namespace kova
