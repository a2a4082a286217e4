/*
 * Registers the debug components with the type registry by name and fills the game's
 * debugger-window seam, so code that calls the seam needs no debugger header. Until RegisterTypes
 * runs, neither the names nor this seam handler are in place.
 */
#include "debugtools/console/debug_screen_shot.h"
#include "debugtools/debugger/zorv_debugger.h"
#include "debugtools/debugtools.h"
#include "debugtools/memory/memory_record.h"
#include "debugtools/memory/show_fps.h"
#include "platform/reflection.h"
#include "runtime/entry/game_seams.h"

namespace kova::debugtools {

void RegisterTypes() {
  platform::Types::Register<MemoryRecord, platform::Behaviour>("MemoryRecord");
  platform::Types::Register<ShowFPS, platform::Behaviour>("Assets.Script.ShowFPS");
  platform::Types::Register<ZorvDebugger, platform::Behaviour>("ZorvDebugger");
  platform::Types::Register<Assets::Script::Module::DebugConsole::DebugScreenShot, platform::Behaviour>(
      "Assets.Script.Module.DebugConsole.DebugScreenShot");
  GameSeams::addDebuggerWindow = [](platform::GameObject* host) {
    // A null host is accepted and gets no window.
    if (host != nullptr) host->AddComponent<ZorvDebugger>();
  };
}

}  // namespace kova::debugtools
