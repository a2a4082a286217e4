// The debug tools' fixture: the Lua host's fixture (engine, boot object, script folder, console
// lines) with the loop manager ticked every frame, a fixed screen, touches cleared, a GUI probe,
// the prediction counters and the asset cache emptied.
#pragma once

#include "debugtools/memory/memory_record.h"
#include "foundation/loop_manager.h"
#include "platform/app/input.h"
#include "platform/app/screen.h"
#include "platform/imgui.h"
#include "runtime/assets/asset_record_manager.h"
#include "runtime/assets/res_pool.h"
#include "tests/runtime/luahost/lua_host_fixture.h"

namespace kova::testing {

class DebugFixture : public LuaHostFixture {
 protected:
  void SetUp() override {
    LuaHostFixture::SetUp();
    platform::Screen::SetSize(1334, 750);
    platform::Input::Reset();
    AssetRecordManager::predictTotal = 0;
    AssetRecordManager::predictSuccess = 0;
    ResPool::Destroy();
    engine().AddFrameHook(platform::FrameStep::Update, [] { LoopManager::Loop(); });
  }
  void TearDown() override {
    ResPool::Destroy();
    platform::Input::Reset();
    LuaHostFixture::TearDown();
  }
  // A live client running `main` as the Main script.
  void StartScripts(const std::string& main) {
    WriteScript("Main", "Main = {} function Main.main() end " + main);
    Start();
  }
  MemoryRecord& Monitor() {
    MemoryRecord::Enable();
    return *MemoryRecord::instance();
  }
  // The text colour the widget showing `text` was drawn with.
  platform::Color ColorOf(const std::string& text) {
    const platform::GuiWidget* w = probe.Find(text);
    return w != nullptr ? w->textColor : platform::Color::Clear();
  }

  platform::GuiProbe probe{[this] { StepFrames(1); }};
};

}  // namespace kova::testing
