/*
 * Plays the server's end of a framed TCP protocol for tests. An acceptor thread wraps each new
 * connection in a session and queues it until a test collects it with WaitForClient. Each session
 * has a reader thread that moves incoming bytes into an inbox under the session's lock and signals
 * a condition variable; the frame calls wait on it and cut whole frames from the front of the
 * inbox. Sends bypass the inbox and lock and write from the caller's thread, usually bytes built
 * by the wire functions. Two helpers at the end provide ports that stall or refuse a connect.
 */
#include "tests/support/game_server/game_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace kova::testing {
namespace {

// Most significant byte first: 0x00000105 goes out as 00 00 01 05.
void PutInt32(Byteset& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// The caller must have four readable bytes. They are widened before shifting because a byte of
// 0x80 or more shifted by 24 would not fit a signed int.
std::uint32_t GetInt32(const std::uint8_t* at) {
  return (std::uint32_t{at[0]} << 24) | (std::uint32_t{at[1]} << 16) | (std::uint32_t{at[2]} << 8) | at[3];
}

// Reads errno, so call it straight after the failing system call, before anything else can change
// errno.
[[noreturn]] void Fail(const std::string& what) { throw std::runtime_error(what + ": " + std::strerror(errno)); }

// Listens on `host` (IPv4) at `port`, or an ephemeral port when it is 0 (`port` then tells which).
int Listener(const std::string& host, int backlog, std::uint16_t& port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) Fail("socket");
  // Lets a fixed port be bound again while connections of an earlier listener still linger in
  // TIME_WAIT.
  const int reuse = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  // Takes dotted numbers, not names, so "localhost" ends here. Malformed text does not set errno,
  // hence the separate exception instead of Fail.
  if (::inet_pton(AF_INET, host.c_str(), &address.sin_addr) != 1) {
    ::close(fd);
    throw std::runtime_error("not an IPv4 address: " + host);
  }
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) Fail("bind");
  if (::listen(fd, backlog) != 0) Fail("listen");
  // With port 0 the kernel picks the number at bind; asking the socket is how the caller learns
  // it.
  socklen_t size = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
  port = ntohs(address.sin_port);
  return fd;
}

int LoopbackListener(int backlog, std::uint16_t& port) {
  port = 0;
  return Listener("127.0.0.1", backlog, port);
}

// The caller owns the descriptor. In non-blocking mode connect returns at once, with the handshake
// possibly still under way.
int ConnectLoopback(std::uint16_t port, bool blocking) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | (blocking ? 0 : SOCK_NONBLOCK), 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(port);
  ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  return fd;
}

}  // namespace

namespace wire {

// The length counts the flag and body but not its own four bytes: flag 7 with body "hi" gives 00
// 00 00 03 07 68 69.
Byteset Frame(std::uint8_t flag, std::span<const std::uint8_t> body) {
  Byteset out;
  out.reserve(body.size() + 5);
  PutInt32(out, static_cast<std::uint32_t>(body.size() + 1));
  out.push_back(flag);
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

Byteset Frame(std::uint8_t flag, std::string_view body) { return Frame(flag, Bytes(body)); }

Byteset Heartbeat(std::uint32_t serverTime) {
  Byteset out{0, 0, 0, 5, 0xFF};
  PutInt32(out, serverTime);
  return out;
}

// compressBound gives the worst-case size; compress then overwrites `size` with the real one, and
// the buffer is cut to that.
Byteset Zlib(std::span<const std::uint8_t> plain) {
  uLongf size = compressBound(static_cast<uLong>(plain.size()));
  Byteset out(size);
  if (compress(out.data(), &size, plain.data(), static_cast<uLong>(plain.size())) != Z_OK) {
    throw std::runtime_error("zlib compress failed");
  }
  out.resize(size);
  return out;
}

Byteset CompressedFrame(std::uint8_t flag, std::span<const std::uint8_t> plain) { return Frame(flag, Zlib(plain)); }

Byteset Bytes(std::string_view text) { return Byteset(text.begin(), text.end()); }

Byteset Join(std::initializer_list<Byteset> parts) {
  Byteset out;
  for (const Byteset& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

}  // namespace wire

// Order decides: with rules (5, 2) and (1, 3), sequence 10 gets stride 2 and 11 gets stride 3. A
// last rule with divisor 1 catches whatever is left; a divisor of 0 is skipped because it cannot
// divide.
std::uint8_t ScrambleRules::StrideOf(std::int32_t sequence) const {
  for (const auto& [divisor, stride] : strides) {
    if (divisor != 0 && sequence % divisor == 0) return stride;
  }
  throw std::logic_error("the stride rules end without a rule for every sequence number");
}

// Changes only the bytes at multiples of the stride, which must therefore be at least 1. With
// stride 3 and mask 0x10, byte 0 is XORed with 0x13, byte 3 with (0 + 0x13) ^ 3 = 0x10, byte 6
// with (3 + 0x10) ^ 3 = 0x10 and byte 9 with (6 + 0x10) ^ 3 = 0x15.
void ScrambleRules::Apply(std::int32_t sequence, std::span<std::uint8_t> body) const {
  const std::uint8_t stride = StrideOf(sequence);
  std::uint8_t key = stride ^ keyMask;
  for (std::size_t i = 0; i < body.size(); i += stride) {
    body[i] ^= key;
    key = static_cast<std::uint8_t>(((i + key) % 256) ^ stride);
  }
}

// Takes ownership of the descriptor. The reader starts during construction, so reader_ must stay
// the last member declared: the lock, inbox and flags have to exist before it runs.
GameSession::GameSession(int fd) : fd_(fd), reader_([this] { ReadLoop(); }) {}

// closed_ is set under the lock first, and ReadLoop tests it before a pending reset, so from then
// on the reader leaves fd_ alone. The shutdown wakes a poll in progress; the close waits for the
// join so that the reader never uses a reused descriptor number.
GameSession::~GameSession() {
  {
    std::lock_guard guard(lock_);
    closed_ = true;
  }
  changed_.notify_all();
  if (fd_ >= 0) ::shutdown(fd_, SHUT_RDWR);
  reader_.join();
  if (fd_ >= 0) ::close(fd_);
}

void GameSession::ReadLoop() {
  std::uint8_t chunk[8192];
  for (;;) {
    {
      std::unique_lock guard(lock_);
      // A paused reader sleeps here, yet a reset or the destructor still gets through.
      changed_.wait(guard, [this] { return reading_ || closed_ || resetRequested_; });
      if (closed_) return;
      if (resetRequested_) {
        // Only this thread uses the descriptor while reading, so only it may close it.
        linger hard{1, 0};
        ::setsockopt(fd_, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
        ::close(fd_);
        // Makes later sends return false and is the condition CloseAbruptly waits for.
        fd_ = -1;
        changed_.notify_all();
        return;
      }
    }
    // Polling and receiving happen without the lock, so frames can be taken while the reader waits
    // for data.
    pollfd wait{fd_, POLLIN, 0};
    if (::poll(&wait, 1, 20) <= 0) continue;  // short polls, so StopReading takes effect soon
    const ssize_t got = ::recv(fd_, chunk, sizeof chunk, 0);
    std::lock_guard guard(lock_);
    // Zero is the client's FIN and a negative result an error such as a reset; both count as
    // closed. Bytes already in the inbox can still be taken.
    if (got <= 0) {
      if (got < 0 && errno == EINTR) continue;
      clientClosed_ = true;
      changed_.notify_all();
      return;
    }
    inbox_.insert(inbox_.end(), chunk, chunk + got);
    changed_.notify_all();
  }
}

// Loops because send may accept only part of the bytes. MSG_NOSIGNAL turns a vanished client into
// an error result instead of a SIGPIPE that would end the test process.
bool GameSession::Send(std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const int fd = fd_;
    if (fd < 0) return false;
    const ssize_t sent = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent <= 0) return false;
    done += static_cast<std::size_t>(sent);
  }
  return true;
}

bool GameSession::SendByteByByte(std::span<const std::uint8_t> bytes, std::chrono::microseconds pause) {
  int one = 1;
  // Without this Nagle's algorithm could hold back single bytes and merge them into one segment.
  // The option stays on for later sends.
  if (const int fd = fd_; fd >= 0) ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  for (const std::uint8_t byte : bytes) {
    if (!Send(std::span(&byte, 1))) return false;
    if (pause.count() > 0) std::this_thread::sleep_for(pause);
  }
  return true;
}

// Waits until the inbox holds the length field and what it counts: a length of 3 needs 7 bytes. On
// time-out a partial frame stays in the inbox for the next call. A negative length is treated as
// 0, which keeps the stream moving by consuming just the four length bytes.
std::optional<ClientFrame> GameSession::TakeFrame(std::chrono::milliseconds timeout, bool scrambled,
                                                  const ScrambleRules* rules) {
  std::unique_lock guard(lock_);
  std::size_t whole = 0;
  const bool ready = changed_.wait_for(guard, timeout, [&] {
    if (inbox_.size() < 4) return false;
    const auto length = static_cast<std::int32_t>(GetInt32(inbox_.data()));
    whole = 4 + static_cast<std::size_t>(length < 0 ? 0 : length);
    return inbox_.size() >= whole;
  });
  if (!ready) return std::nullopt;
  ClientFrame frame;
  frame.wireBytes.assign(inbox_.begin(), inbox_.begin() + static_cast<std::ptrdiff_t>(whole));
  inbox_.erase(inbox_.begin(), inbox_.begin() + static_cast<std::ptrdiff_t>(whole));
  // The frame now has its own copy, so the reader may go on while the body is restored.
  guard.unlock();
  frame.length = static_cast<std::int32_t>(GetInt32(frame.wireBytes.data()));
  if (whole == 4) return frame;
  frame.flag = frame.wireBytes[4];
  std::size_t bodyAt = 5;
  // Nine bytes are the length (4), flag (1) and sequence (4); a 12-byte scrambled frame thus has a
  // body of 3.
  if (scrambled && whole >= 9) {
    frame.sequence = static_cast<std::int32_t>(GetInt32(frame.wireBytes.data() + 5));
    bodyAt = 9;
  }
  frame.body.assign(frame.wireBytes.begin() + static_cast<std::ptrdiff_t>(bodyAt), frame.wireBytes.end());
  if (scrambled && rules != nullptr) rules->Apply(frame.sequence, frame.body);
  return frame;
}

std::optional<ClientFrame> GameSession::NextFrame(std::chrono::milliseconds timeout) {
  return TakeFrame(timeout, false, nullptr);
}

std::optional<ClientFrame> GameSession::NextScrambledFrame(const ScrambleRules& rules, std::chrono::milliseconds timeout) {
  return TakeFrame(timeout, true, &rules);
}

// ReadLoop is what notices the close, so a session paused by StopReading will not report it until
// reading resumes.
bool GameSession::WaitClientClosed(std::chrono::milliseconds timeout) {
  std::unique_lock guard(lock_);
  return changed_.wait_for(guard, timeout, [this] { return clientClosed_; });
}

std::size_t GameSession::Unread() const {
  std::lock_guard guard(lock_);
  return inbox_.size();
}

// Takes effect on the reader's next round; a chunk arriving in the current one still reaches the
// inbox.
void GameSession::StopReading() {
  std::lock_guard guard(lock_);
  reading_ = false;
}

void GameSession::ResumeReading() {
  {
    std::lock_guard guard(lock_);
    reading_ = true;
  }
  changed_.notify_all();
}

// Shuts the sending direction only, so the client's remaining bytes are still read; the destructor
// closes the descriptor.
void GameSession::Close() {
  if (const int fd = fd_; fd >= 0) ::shutdown(fd, SHUT_WR);
}

// Hands the close to the reader thread. The wait releases the lock, which the reader needs to
// carry it out.
void GameSession::CloseAbruptly() {
  std::unique_lock guard(lock_);
  resetRequested_ = true;
  changed_.notify_all();
  changed_.wait_for(guard, 5s, [this] { return fd_ < 0; });
}

GameServer::GameServer() : GameServer("127.0.0.1", 0) {}

GameServer::GameServer(const std::string& address, std::uint16_t port) : address_(address), port_(port) {
  listenFd_ = Listener(address_, 64, port_);
  acceptor_ = std::thread([this] { AcceptLoop(); });
}

// Joining first means no session can be added during the clearing. A session the test still holds
// lives on until its last pointer goes.
GameServer::~GameServer() {
  {
    std::lock_guard guard(lock_);
    stopping_ = true;
  }
  ::shutdown(listenFd_, SHUT_RDWR);
  acceptor_.join();
  ::close(listenFd_);
  std::lock_guard guard(lock_);
  waiting_.clear();
  all_.clear();
}

void GameServer::AcceptLoop() {
  for (;;) {
    pollfd wait{listenFd_, POLLIN, 0};
    const int ready = ::poll(&wait, 1, 20);
    {
      std::lock_guard guard(lock_);
      if (stopping_) return;
    }
    if (ready <= 0) continue;
    const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    // The session reads from this moment, so bytes sent before WaitForClient is called are
    // collected too.
    auto session = std::make_shared<GameSession>(fd);
    std::lock_guard guard(lock_);
    ++acceptedCount_;
    waiting_.push_back(session);
    // This second reference keeps the connection open even if the test drops its own pointer.
    all_.push_back(std::move(session));
    accepted_.notify_all();
  }
}

std::shared_ptr<GameSession> GameServer::WaitForClient(std::chrono::milliseconds timeout) {
  std::unique_lock guard(lock_);
  if (!accepted_.wait_for(guard, timeout, [this] { return !waiting_.empty(); })) return nullptr;
  auto session = std::move(waiting_.front());
  waiting_.pop_front();
  return session;
}

int GameServer::AcceptedCount() const {
  std::lock_guard guard(lock_);
  return acceptedCount_;
}

// The fillers are non-blocking because a connect that finds the queue full would otherwise hang
// the constructor. The pause gives the loopback handshakes time to fill the queue.
StalledPort::StalledPort() {
  listenFd_ = LoopbackListener(0, port_);
  // A backlog of 0 queues one connection; a few more make sure the queue stays full.
  for (int i = 0; i < 3; ++i) fillers_.push_back(ConnectLoopback(port_, false));
  std::this_thread::sleep_for(50ms);
}

StalledPort::~StalledPort() {
  for (const int fd : fillers_) ::close(fd);
  ::close(listenFd_);
}

// Lets the kernel choose a free port, then closes the listener. The number is not reserved
// afterwards, so connect to it soon.
std::uint16_t RefusingPort() {
  std::uint16_t port = 0;
  const int fd = LoopbackListener(1, port);
  ::close(fd);
  return port;
}

}  // namespace kova::testing
