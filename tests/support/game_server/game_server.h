// A test game server on 127.0.0.1 (ephemeral port) that speaks the client's frame format:
// it sends heartbeats with a server time, plain and compressed frames, raw bytes in one write
// or byte by byte, closes cleanly or abruptly, stops reading (a stall), and reads back the
// client's frames, restoring scrambled bodies with the protocol's stride schedule and key mask.
// Rule: every wait is bounded (a time-out, never forever), and the destructor ends every
// connection and joins every thread; sessions may be used from any thread.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace kova::testing {

using Byteset = std::vector<std::uint8_t>;
using namespace std::chrono_literals;

// The frames on the wire, built independently of the client's code so that tests compare
// the client against the format rather than against itself.
namespace wire {
// int32 big-endian L = body + 1, the flag, the body.
Byteset Frame(std::uint8_t flag, std::span<const std::uint8_t> body);
Byteset Frame(std::uint8_t flag, std::string_view body);
// 00 00 00 05 FF and the server time, big-endian.
Byteset Heartbeat(std::uint32_t serverTime);
// A frame of `flag` whose body is the zlib stream of `plain`.
Byteset CompressedFrame(std::uint8_t flag, std::span<const std::uint8_t> plain);
Byteset Zlib(std::span<const std::uint8_t> plain);
Byteset Bytes(std::string_view text);
Byteset Join(std::initializer_list<Byteset> parts);
}  // namespace wire

// The scramble the game server shares with the client: the stride is the stride of the first
// rule whose divisor divides the sequence number; the key starts as stride XOR mask.
struct ScrambleRules {
  std::vector<std::pair<std::int32_t, std::uint8_t>> strides;  // (divisor, stride), in order
  std::uint8_t keyMask = 0;
  std::uint8_t StrideOf(std::int32_t sequence) const;
  // Scrambling and restoring are the same walk (the key never depends on the bytes).
  void Apply(std::int32_t sequence, std::span<std::uint8_t> body) const;
};

// One frame the client sent.
struct ClientFrame {
  std::int32_t length = 0;  // the length field as sent
  std::uint8_t flag = 0;
  std::int32_t sequence = -1;  // scrambled frames only
  Byteset body;                // restored when scrambled
  Byteset wireBytes;           // the frame exactly as it came
};

class GameSession {
 public:
  explicit GameSession(int fd);
  ~GameSession();
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  // One write of all the bytes; false when the client has gone.
  bool Send(std::span<const std::uint8_t> bytes);
  // One write per byte, with `pause` between them (partial writes the client must join).
  bool SendByteByByte(std::span<const std::uint8_t> bytes, std::chrono::microseconds pause = 0us);
  bool SendHeartbeat(std::uint32_t serverTime) { return Send(wire::Heartbeat(serverTime)); }
  bool SendFrame(std::uint8_t flag, std::string_view body) { return Send(wire::Frame(flag, body)); }

  // The next whole frame from the client, plain (length, flag, body), or nullopt at time-out.
  std::optional<ClientFrame> NextFrame(std::chrono::milliseconds timeout = 5s);
  // The next frame read as scrambled (length, flag, sequence, body restored with `rules`).
  std::optional<ClientFrame> NextScrambledFrame(const ScrambleRules& rules, std::chrono::milliseconds timeout = 5s);
  // Waits until the client has closed its side (its FIN or a reset reached the server).
  bool WaitClientClosed(std::chrono::milliseconds timeout = 5s);
  // Every byte received so far that no NextFrame has taken.
  std::size_t Unread() const;

  // Stops reading: the client's sends fill the buffers and then stall. Resume reads again.
  void StopReading();
  void ResumeReading();
  // An orderly close (FIN); the client reads the end of the stream.
  void Close();
  // A reset (linger 0): the client's read fails.
  void CloseAbruptly();

 private:
  void ReadLoop();
  std::optional<ClientFrame> TakeFrame(std::chrono::milliseconds timeout, bool scrambled, const ScrambleRules* rules);

  std::atomic<int> fd_;  // -1 once the reset closed it
  mutable std::mutex lock_;
  std::condition_variable changed_;
  Byteset inbox_;
  bool reading_ = true;
  bool clientClosed_ = false;
  bool closed_ = false;
  bool resetRequested_ = false;
  std::thread reader_;
};

class GameServer {
 public:
  GameServer();  // listens on 127.0.0.1 at an ephemeral port and accepts on its own thread
  // On `address` (IPv4) and `port` (0: an ephemeral one); throws when it cannot listen there.
  GameServer(const std::string& address, std::uint16_t port);
  ~GameServer();
  GameServer(const GameServer&) = delete;
  GameServer& operator=(const GameServer&) = delete;

  std::string Host() const { return address_; }
  std::uint16_t Port() const { return port_; }
  // The next accepted connection not yet taken, or null at time-out.
  std::shared_ptr<GameSession> WaitForClient(std::chrono::milliseconds timeout = 5s);
  int AcceptedCount() const;

 private:
  void AcceptLoop();

  std::string address_;
  int listenFd_ = -1;
  std::uint16_t port_ = 0;
  mutable std::mutex lock_;
  std::condition_variable accepted_;
  std::deque<std::shared_ptr<GameSession>> waiting_;
  std::vector<std::shared_ptr<GameSession>> all_;
  int acceptedCount_ = 0;
  bool stopping_ = false;
  std::thread acceptor_;
};

// A loopback port whose accept queue is full, so a connect to it neither succeeds nor fails
// until the time-out: the kernel drops the SYNs while the queue stays full.
class StalledPort {
 public:
  StalledPort();
  ~StalledPort();
  std::uint16_t Port() const { return port_; }

 private:
  int listenFd_ = -1;
  std::uint16_t port_ = 0;
  std::vector<int> fillers_;
};

// A loopback port on which nothing listens: connects are refused.
std::uint16_t RefusingPort();

}  // namespace kova::testing
