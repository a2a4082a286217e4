// LuaHostWiring: connects the Lua host with the client's services: the game entry's Lua slots,
// the asset cache's script bundles and the reload's bundle steps, the loading screen and the
// SDK bridge, and the boot layer's C_ globals (C_SDKInterface, C_ApkLoading, C_SysAlert).
// Install once at start-up, on the main thread, before the first scene runs; Uninstall empties
// what Install filled (tests).
#pragma once

namespace kova {

class LuaHostWiring {
 public:
  static void Install();
  static void Uninstall();
};

}  // namespace kova
