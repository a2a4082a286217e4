// Fixtures of the game socket tests: the Lua host's fixture with the test scramble settings, a
// script whose "Net.recieveHB" records each server time, the resume-flag calls and the bodies
// the read callback gets recorded in one list in order, and a pump that steps frames and the
// loop until a condition holds (bounded), so I/O-thread results reach the main thread the way
// they do in the client.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "foundation/loop_manager.h"
#include "foundation/signing_settings.h"
#include "runtime/entry/kova_game.h"
#include "runtime/net/kova_connection.h"
#include "runtime/net/net_socket.h"
#include "tests/runtime/luahost/lua_host_fixture.h"
#include "tests/runtime/net/scramble_settings.h"
#include "tests/support/game_server/game_server.h"

namespace kova::testing {

using Com::KvEngine::Net::NetSocket;
using Com::Net::NetStatus;
using Module::Net::KovaSocket::KovaConnection;

class NetFixture : public LuaHostFixture {
 protected:
  void SetUp() override {
    LuaHostFixture::SetUp();
    LoopManager::Dispose();
    SigningSettings::Apply(kSigning);
    StartScripts();
  }
  void TearDown() override {
    LuaHostFixture::TearDown();
    KovaGame::SethomeResume(false);
    KovaConnection::SetMaxFrameLength(KovaConnection::kDefaultMaxFrameLength);
    SigningSettings::Reset();
    SystemConfig::Reset();
    LoopManager::Dispose();
  }

  // The scripts' state, whose "Net.recieveHB" records "hb <server time>", after "resume cleared"
  // when the game entry's resume flag was cleared before it (the fixture sets it before each).
  void StartScripts() {
    WriteScript("Main", R"(
      Net = {}
      function Net.recieveHB(serverTime) Record("hb " .. serverTime) end
      Main = {}
      function Main.main() end
    )");
    Start();
    Scripts().FindTable("_G")->Set("Record", std::function<void(std::string)>([this](std::string line) {
      if (line.rfind("hb ", 0) == 0 && !KovaGame::homeResume()) events_.push_back("resume cleared");
      events_.push_back(std::move(line));
      KovaGame::SethomeResume(true);
    }));
    KovaGame::SethomeResume(true);
  }
  platform::LuaState& Scripts() { return *Engine().currClient()->luaState(); }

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
  // One frame of the client: the engine's, then the loop's (the main-thread queue among it).
  void Tick() {
    StepFrames(1);
    LoopManager::Loop();
  }
  // Ticks until `done` holds; false after `limit`.
  bool Pump(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      Tick();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
  }
  // Ticks for a while, letting late completions arrive.
  void PumpFor(std::chrono::milliseconds span) { Pump([] { return false; }, span); }
  int CountLines(std::string_view text) const {
    int count = 0;
    for (const auto& line : console_) count += line.find(text) != std::string::npos;
    return count;
  }

  std::vector<std::string> events_;
  std::vector<NetStatus> statuses_;
};

}  // namespace kova::testing
