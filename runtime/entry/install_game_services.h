// Connects the game entry's seams to the boot classes that serve them in this build: the
// start-up screens (ApkLoading, SystemAlert), the first-package resources (FirstResManager) and
// the SDK bridge. The Lua host's slots are filled by LuaHostWiring; slots whose services do not
// exist yet stay empty. The host calls it once after RegisterTypes, on the main thread.
#pragma once

namespace kova {

void InstallGameServices();

}  // namespace kova
