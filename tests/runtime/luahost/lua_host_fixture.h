// The Lua host's fixture: a fresh engine with a routine host, the configuration pointing the
// script reader at a temporary folder of loose scripts the test writes, and the logger's lines
// collected. Teardown destroys the client and the engine singleton and empties every slot.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "foundation/foundation.h"
#include "platform/app.h"
#include "platform/console.h"
#include "platform/engine.h"
#include "platform/lua.h"
#include "platform/testing.h"
#include "runtime/luahost/global_data_manager.h"
#include "runtime/luahost/lua_engine.h"
#include "runtime/luahost/lua_host_seams.h"
#include "runtime/luahost/lua_register.h"

namespace kova::testing {

// The boot object's component, the routine host of CoroutineUtil.
class RoutineHost : public platform::Behaviour {};

class LuaHostFixture : public platform::testing::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    platform::ResetAppServices();
    platform::Application::SetWritableDataFolder((data_ / "data").string());
    platform::Application::SetPlatform(platform::PlatformKind::Editor);  // GLog lines reach the console
    GLog::Reset();
    LuaHostSeams::Reset();
    LuaRegister::Reset();
    platform::Console::SetOutput([this](platform::LogType, const std::string& text) { console_.push_back(text); });
    SystemConfig::SetIsLuaFromAb(false);
    SystemConfig::SetLuaFilePathPackIn(scripts_.Path().string());
    SystemConfig::SetIsDebug(true);
    boot_ = platform::GameObject::Create("Boot");
    SystemConfig::Setmain(boot_->AddComponent<RoutineHost>());
    GlobalDataManager::MarkMainThread();
  }

  void TearDown() override {
    LuaHostSeams::Reset();  // slots a test filled may hold its locals
    LuaEngine::Instance()->DestroyClient(true, nullptr);
    LuaEngine::DestroyInstance();
    GlobalDataManager::Dispose();
    LuaHostSeams::Reset();
    LuaRegister::Reset();
    platform::LuaBinding::SetLogHooks({});
    platform::LuaBinding::SetScriptReader(nullptr);
    GLog::Reset();
    SystemConfig::Setmain(nullptr);
    platform::Console::SetOutput(nullptr);
    EngineFixture::TearDown();
    platform::ResetAppServices();
  }

  // Writes <scripts>/<name>.lua.
  void WriteScript(const std::string& name, const std::string& code) {
    const std::filesystem::path path = scripts_.Path() / (name + ".lua");
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << code;
  }

  LuaEngine& Engine() { return *LuaEngine::Instance(); }
  void Start() { Engine().InitEngine(boot_); }
  // A global of the live client's state, as a text ("" without a client).
  std::string Global(const std::string& name) {
    LuaEngineClient* client = Engine().currClient();
    if (client == nullptr || !client->luaState()) return {};
    return client->luaState()->FindTable("_G")->GetText(name);
  }
  // An expression evaluated in the live client's state, in its tostring form.
  std::string Eval(const std::string& expression) {
    Run("__eval = tostring(" + expression + ")");
    return Global("__eval");
  }
  // Runs a chunk in the live client's state.
  void Run(const std::string& code) { Engine().currClient()->luaState()->DoString(code); }
  // Runs frames and the loop until the Lua expression is true; false after 10 s.
  bool PumpUntil(const std::string& expression) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (Eval(expression) != "true") {
      if (std::chrono::steady_clock::now() > deadline) return false;
      StepFrames(1);
      LoopManager::Loop();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
  }
  bool ConsoleHas(const std::string& text) const {
    for (const auto& line : console_) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }

  platform::testing::TempFolder scripts_;
  platform::testing::TempFolder data_;
  platform::GameObject* boot_ = nullptr;
  std::vector<std::string> console_;
};

}  // namespace kova::testing
