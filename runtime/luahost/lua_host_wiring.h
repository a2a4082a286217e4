// LuaHostWiring: connects the Lua host with the client's services: the game entry's Lua slots,
// the asset cache's script bundles and reload steps, the loading screen, the SDK bridge and the
// boot layer's C_ globals. Install once at start-up on the main thread, before the first scene
// runs; Uninstall empties what Install filled.
#pragma once

namespace kova {

class LuaHostWiring {
 public:
  static void Install();
  static void Uninstall();
};

}  // namespace kova
