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
#include "tests/support/game_server/game_server.h"

namespace kova::testing {

using Com::KvEngine::Net::NetSocket;
using Com::Net::NetStatus;
using Module::Net::KovaSocket::KovaConnection;
using Module::Net::KovaSocket::NetScriptCalls;

// The scramble of these tests, given to the client through signing.json's settings and to the
// test server directly.
inline const ScrambleRules kRules{{{7, 3}, {5, 4}, {3, 2}, {2, 5}, {1, 1}}, 90};
inline constexpr const char* kSigning =
    R"({"RouterSign":"net-test-router","RouterUrlSign":"net-test-url",)"
    R"("SwapTable":[[1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,30,31,32],)"
    R"([33,34,35,36,37,38,39,40,41,42,43,44,45,46,47,48,49,50,51,52,53,54,55,56,57,58,59,60,61,62,63,64]],)"
    R"("ScrambleStrides":[[7,3],[5,4],[3,2],[2,5],[1,1]],"ScrambleKeyMask":90})";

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
