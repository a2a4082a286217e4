// kova-devserver's game server: the test GameServer on the given address, and for every client
// a session thread that sends a heartbeat with the server time (Unix seconds) every interval,
// restores the client's scrambled frames, answers each with an echo (flag 2, the text the frame
// carried) and the first one also with two demo messages the sample's scripts show: a welcome
// (flag 2) and a compressed notice (flag 1). One line per frame received or sent. Destruction
// closes every session and joins its thread.
#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "host/devserver/request_log.h"
#include "tests/support/game_server/game_server.h"

namespace kova::devserver {

// A frame the server restored, as a test reads it.
struct ReceivedFrame {
  int session = 0;  // 1 for the first client, and so on
  std::uint8_t flag = 0;
  std::int32_t sequence = 0;
  std::string text;
};

class DemoGameServer {
 public:
  static constexpr const char* kWelcome = "welcome to the kova devserver";
  static constexpr const char* kNotice = "notice: the devserver is a local test service";

  // `closeSessions`: the first N sessions are closed by the server right after their first echo.
  DemoGameServer(const std::string& host, std::uint16_t port, testing::ScrambleRules rules,
                 std::chrono::milliseconds heartbeat, int closeSessions, RequestLog& log);
  ~DemoGameServer();

  std::string Address() const;  // "host:port"
  std::vector<ReceivedFrame> Frames() const;
  int Sessions() const { return server_.AcceptedCount(); }
  int HeartbeatsSent() const { return heartbeats_; }

 private:
  void Accept();
  void Serve(std::shared_ptr<testing::GameSession> session, int number);
  void Greet(testing::GameSession& session, int number);

  testing::GameServer server_;
  const testing::ScrambleRules rules_;
  const std::chrono::milliseconds heartbeat_;
  const int closeSessions_;
  RequestLog& log_;
  std::atomic<bool> stopping_{false};
  std::atomic<int> heartbeats_{0};
  mutable std::mutex lock_;
  std::vector<ReceivedFrame> frames_;
  std::vector<std::thread> sessions_;
  std::thread acceptor_;
};

}  // namespace kova::devserver
