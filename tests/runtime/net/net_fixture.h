// Fixtures of the game socket tests: a fresh logger and loop with the test scramble settings, a
// real Lua host whose "Net.recieveHB" records each server time, the resume-flag calls and the
// bodies the read callback gets recorded in one list in order, and a pump that ticks the loop
// until a condition holds (bounded), so I/O-thread results reach the main thread the way they
// do in the client.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <filesystem>
#include <fstream>

#include "foundation/signing_settings.h"
#include "foundation/system_config.h"
#include "platform/lua.h"
#include "runtime/luahost/global_data_manager.h"
#include "runtime/luahost/lua_engine.h"
#include "runtime/luahost/lua_host_seams.h"
#include "runtime/luahost/lua_register.h"
#include "runtime/net/kova_connection.h"
#include "runtime/net/net_script_calls.h"
#include "runtime/net/net_socket.h"
#include "tests/foundation/fixtures.h"
#include "tests/runtime/net/scramble_settings.h"
#include "tests/support/game_server/game_server.h"

namespace kova::testing {

using Com::KvEngine::Net::NetSocket;
using Com::Net::NetStatus;
using Module::Net::KovaSocket::KovaConnection;
using Module::Net::KovaSocket::NetScriptCalls;

class NetFixture : public FreshLoop {
 protected:
  void SetUp() override {
    FreshLoop::SetUp();
    SystemConfig::Reset();
    SigningSettings::Apply(kSigning);
    NetScriptCalls::ClearHomeResume() = [this] { events_.push_back("resume cleared"); };
    StartScripts();
  }
  void TearDown() override {
    LuaEngine::Instance()->DestroyClient(true, nullptr);
    LuaEngine::DestroyInstance();
    GlobalDataManager::Dispose();
    LuaHostSeams::Reset();
    LuaRegister::Reset();
    platform::LuaBinding::SetLogHooks({});
    platform::LuaBinding::SetScriptReader(nullptr);
    NetScriptCalls::ClearHomeResume() = nullptr;
    KovaConnection::SetMaxFrameLength(KovaConnection::kDefaultMaxFrameLength);
    SigningSettings::Reset();
    SystemConfig::Reset();
    FreshLoop::TearDown();
  }

  // The scripts' state, whose "Net.recieveHB" records "hb <server time>".
  void StartScripts() {
    std::ofstream(scripts_.Path() / "Main.lua") << R"(
      Net = {}
      function Net.recieveHB(serverTime) Record("hb " .. serverTime) end
      Main = {}
      function Main.main() end
    )";
    SystemConfig::SetIsLuaFromAb(false);
    SystemConfig::SetLuaFilePathPackIn(scripts_.Path().string());
    SystemConfig::SetIsDebug(true);
    boot_ = platform::GameObject::Create("Boot");
    SystemConfig::Setmain(boot_->AddComponent<RoutineHost>());
    GlobalDataManager::MarkMainThread();
    LuaEngine::Instance()->InitEngine(boot_);
    Scripts().FindTable("_G")->Set("Record", std::function<void(std::string)>([this](std::string line) {
      events_.push_back(std::move(line));
    }));
  }
  platform::LuaState& Scripts() { return *LuaEngine::Instance()->currClient()->luaState(); }

  // A read callback that records each body as "body <bytes>".
  KovaConnection::ReadCallback Reader() {
    return [this](std::shared_ptr<ByteArray> body) {
      const auto bytes = body->BufferArray();
      events_.push_back("body " + std::string(bytes.begin(), bytes.end()));
    };
  }
  NetSocket::StatusCallback StatusRecorder() {
    return [this](NetStatus status) { statuses_.push_back(status); };
  }
  // Ticks the loop (the main thread) until `done` holds; false after 10 s.
  bool Pump(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      Tick(++ticks_ / 60.0f);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
  }
  // Ticks for a while, letting late completions arrive.
  void PumpFor(std::chrono::milliseconds span) { Pump([] { return false; }, span); }
  int CountLines(std::string_view text) const {
    int count = 0;
    for (const auto& line : captured_.Lines()) count += line.find(text) != std::string::npos;
    return count;
  }

  platform::testing::TempFolder scripts_;
  platform::GameObject* boot_ = nullptr;
  std::vector<std::string> events_;
  std::vector<NetStatus> statuses_;
  int ticks_ = 0;
};

}  // namespace kova::testing
