// Connects the game runtime's seams to the classes that serve them in this build: the Lua host
// (LuaEngine, GlobalDataManager), the start-up screens and first-package resources (ApkLoading,
// SystemAlert, FirstResManager), the SDK bridge, and the asset cache behind the Lua host's own
// seams (script bundles, the reload's full unload, the script batch). Slots whose services do
// not exist yet stay empty. The host calls it once after RegisterTypes, on the main thread.
#pragma once

namespace kova {

void InstallGameServices();

}  // namespace kova
