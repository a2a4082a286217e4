/*
 * Plays a small game server: it accepts connections, sends heartbeats, records and echoes the
 * frames it receives, and greets a connection after its first one. One thread accepts, and each
 * connection gets its own thread running Serve. These threads share the stop flag, the heartbeat
 * count and the frame list, which is guarded by lock_.
 */
#include "host/devserver/demo_game_server.h"

#include <fmt/format.h>

#include <ctime>

namespace kova::devserver {

namespace {

using namespace std::chrono_literals;

// The text of a body written with WriteUtf (a 2-byte big-endian length first), else the bytes.
std::string TextOf(const testing::Byteset& body) {
  // Bytes 0, 2, h, i give a length of 2, which equals 4 - 2, so the text is hi. The size test
  // comes first because a shorter body has no length bytes to read.
  if (body.size() >= 2 && static_cast<std::size_t>((body[0] << 8) | body[1]) == body.size() - 2) {
    return std::string(body.begin() + 2, body.end());
  }
  return std::string(body.begin(), body.end());
}

}  // namespace

DemoGameServer::DemoGameServer(const std::string& host, std::uint16_t port, testing::ScrambleRules rules,
                               std::chrono::milliseconds heartbeat, int closeSessions, RequestLog& log)
    : server_(host, port), rules_(std::move(rules)), heartbeat_(heartbeat), closeSessions_(closeSessions), log_(log) {
  acceptor_ = std::thread([this] { Accept(); });
}

DemoGameServer::~DemoGameServer() {
  // The flag must be set first, or the joins could wait forever. The acceptor is joined before the
  // loop so that sessions_ can no longer grow while it is walked.
  stopping_ = true;
  acceptor_.join();
  for (std::thread& session : sessions_) session.join();
}

std::string DemoGameServer::Address() const { return server_.Host() + ":" + std::to_string(server_.Port()); }

std::vector<ReceivedFrame> DemoGameServer::Frames() const {
  std::lock_guard guard(lock_);
  return frames_;
}

void DemoGameServer::Accept() {
  int number = 0;
  while (!stopping_) {
    std::shared_ptr<testing::GameSession> session = server_.WaitForClient(50ms);
    if (!session) continue;
    ++number;
    log_.Line(fmt::format("game #{} connected", number));
    // Only this thread adds sessions; the destructor joins them after it.
    sessions_.emplace_back([this, session, number] { Serve(session, number); });
  }
}

void DemoGameServer::Serve(std::shared_ptr<testing::GameSession> session, int number) {
  // Due at once, so a connection's first heartbeat goes out before any reading.
  auto nextBeat = std::chrono::steady_clock::now();
  bool echoed = false;
  while (!stopping_) {
    if (std::chrono::steady_clock::now() >= nextBeat) {
      const auto now = static_cast<std::uint32_t>(std::time(nullptr));
      if (!session->SendHeartbeat(now)) break;
      ++heartbeats_;
      log_.Line(fmt::format("game #{} -> heartbeat {}", number, now));
      // Added to the due time, not to the current time, so a late pass does not shift later beats.
      nextBeat += heartbeat_;
    }
    if (session->WaitClientClosed(0ms)) {
      log_.Line(fmt::format("game #{} closed by the client", number));
      return;
    }
    // The short wait lets the loop return to the heartbeat and stop checks while the client is
    // silent.
    const auto frame = session->NextScrambledFrame(rules_, 20ms);
    if (!frame) continue;
    const std::string text = TextOf(frame->body);
    {
      std::lock_guard guard(lock_);
      frames_.push_back({number, frame->flag, frame->sequence, text});
    }
    log_.Line(fmt::format("game #{} <- flag {} seq {} \"{}\"", number, frame->flag, frame->sequence, text));
    session->SendFrame(2, "echo: " + text);
    log_.Line(fmt::format("game #{} -> flag 2 \"echo: {}\"", number, text));
    if (!echoed) Greet(*session, number);
    echoed = true;
    // With closeSessions_ at 2, connections 1 and 2 end after their first frame has been echoed
    // and greeted, and connection 3 stays open.
    if (number <= closeSessions_) {
      session->Close();
      log_.Line(fmt::format("game #{} closed by the server (fault switch)", number));
      return;
    }
  }
  // Reached on a stop or a failed heartbeat; the other two exits return above.
  session->Close();
}

void DemoGameServer::Greet(testing::GameSession& session, int number) {
  session.SendFrame(2, kWelcome);
  log_.Line(fmt::format("game #{} -> flag 2 \"{}\"", number, kWelcome));
  const std::string_view notice = kNotice;
  session.Send(testing::wire::CompressedFrame(
      1, std::span(reinterpret_cast<const std::uint8_t*>(notice.data()), notice.size())));
  log_.Line(fmt::format("game #{} -> flag 1 (compressed) \"{}\"", number, notice));
}

}  // namespace kova::devserver
