/*
 * Runs one TCP connection across two kinds of thread: connecting, reading and closing are posted
 * to the I/O thread, while Send writes to the descriptor on the caller's thread. A connect passes
 * from ConnectAsync through OnResolved to TryEndpoint, which walks the resolved addresses, and
 * each way out reports through Finish. Atomic flags let callers see a change before the posted
 * work has run, and sendLock_ keeps the descriptor open while a send uses it. Reads and sends fail
 * until a connect has succeeded.
 */
#include "platform/net/tcp_client.h"

#include <asio/connect.hpp>
#include <asio/post.hpp>

#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/core/exception.h"
#include "platform/net/io_thread.h"

namespace kova::platform {

using asio::ip::tcp;

std::shared_ptr<TcpClient> TcpClient::Create(TcpOptions options) {
  // The constructor is private, which rules out make_shared; the shared_ptr is needed because
  // shared_from_this keeps the client alive in its completions.
  return std::shared_ptr<TcpClient>(new TcpClient(options));
}

TcpClient::TcpClient(TcpOptions options)
    : options_(options), socket_(IoThread::Context()), resolver_(IoThread::Context()), timer_(IoThread::Context()) {}

TcpClient::~TcpClient() = default;

void TcpClient::ConnectAsync(const std::string& host, std::uint16_t port, std::chrono::milliseconds timeout,
                             ConnectHandler done) {
  if (attempted_.exchange(true)) throw InvalidOperationException("This TCP client has already made its connect attempt");
  // An attempt on a client that was closed beforehand must not report a socket; the posted step
  // then ends it as Failed.
  hasSocket_ = !closed_.load();
  asio::post(IoThread::Context(), [self = shared_from_this(), host, port, timeout, done = std::move(done)]() mutable {
    self->connectDone_ = std::move(done);
    if (self->closed_) {
      self->Finish(ConnectOutcome::Failed, "The socket was closed");
      return;
    }
    self->timer_.expires_after(timeout);
    self->timer_.async_wait([self](const asio::error_code& error) {
      // Finish cancels the timer, which lands here with an error. An expiry already queued at that
      // moment carries no error, so the outcome flag is tested too.
      if (error || self->outcomeGiven_) return;
      self->Finish(ConnectOutcome::TimedOut, "The connect attempt timed out");
      // Abandon the attempt: its completions now only see the outcome already given.
      self->resolver_.cancel();
      asio::error_code ignored;
      self->socket_.close(ignored);
    });
    self->resolver_.async_resolve(host, std::to_string(port),
                                  [self](const asio::error_code& error, const tcp::resolver::results_type& endpoints) {
                                    self->OnResolved(error, endpoints);
                                  });
  });
}

void TcpClient::OnResolved(const asio::error_code& error, const tcp::resolver::results_type& endpoints) {
  if (outcomeGiven_) return;
  if (error) {
    // Close cancels the resolver, so its error text would only speak of a cancelled operation;
    // closed_ picks the clearer message.
    Finish(ConnectOutcome::Failed, closed_ ? "The socket was closed" : error.message());
    return;
  }
  if (endpoints.empty()) {
    Finish(ConnectOutcome::Failed, "The host name resolved to no address");
    return;
  }
  TryEndpoint(endpoints, endpoints.begin(), {});
}

// Tries the address at `at` and moves on to the next when it fails, carrying the latest error
// along. With two addresses that both refuse, the caller gets the second one's message; the first
// is dropped.
void TcpClient::TryEndpoint(tcp::resolver::results_type endpoints, tcp::resolver::results_type::iterator at,
                            std::string lastError) {
  if (outcomeGiven_) return;
  if (closed_) {
    Finish(ConnectOutcome::Failed, "The socket was closed");
    return;
  }
  if (at == endpoints.end()) {
    Finish(ConnectOutcome::Failed, lastError);
    return;
  }
  asio::error_code error;
  // Opening a socket that is already open is an error, and each address may need another protocol
  // (IPv4 or IPv6), so every try starts from a closed socket.
  socket_.close(error);
  socket_.open(at->endpoint().protocol(), error);
  if (!error) ApplyOptions(socket_);
  if (error) {
    TryEndpoint(endpoints, std::next(at), error.message());
    return;
  }
  socket_.async_connect(at->endpoint(), [self = shared_from_this(), endpoints, at](const asio::error_code& error) {
    if (self->outcomeGiven_) return;
    if (error) {
      asio::error_code ignored;
      self->socket_.close(ignored);
      self->TryEndpoint(endpoints, std::next(at), error.message());
      return;
    }
    {
      // RemoteAddress and RemotePort may be called from any thread, hence the lock. The peer is
      // stored before connected_ is set, so a caller that sees Connected() also finds the address.
      std::lock_guard guard(self->peerLock_);
      asio::error_code ignored;
      const auto remote = self->socket_.remote_endpoint(ignored);
      self->peerAddress_ = remote.address().to_string();
      self->peerPort_ = remote.port();
    }
    self->connected_ = true;
    self->Finish(ConnectOutcome::Connected, {});
  });
}

// The flag is set before the handler runs, so a completion arriving later, or a nested call,
// cannot report a second outcome. Moving the handler into a local releases its captures
// afterwards, even when they hold this client.
void TcpClient::Finish(ConnectOutcome outcome, const std::string& error) {
  if (outcomeGiven_) return;
  outcomeGiven_ = true;
  timer_.cancel();
  if (outcome != ConnectOutcome::Connected) hasSocket_ = false;
  ConnectHandler done = std::move(connectDone_);
  if (done) done(outcome, error);
}

// Runs between open and connect, because the receive buffer size affects the window scaling agreed
// in the TCP handshake. A refused option is ignored and the connection goes on with the system's
// setting.
void TcpClient::ApplyOptions(tcp::socket& socket) {
  asio::error_code ignored;
  socket.set_option(tcp::no_delay(options_.noDelay), ignored);
  if (options_.sendBufferSize > 0) socket.set_option(asio::socket_base::send_buffer_size(options_.sendBufferSize), ignored);
  if (options_.receiveBufferSize > 0) {
    socket.set_option(asio::socket_base::receive_buffer_size(options_.receiveBufferSize), ignored);
  }
}

void TcpClient::ReceiveAsync(std::span<std::uint8_t> into, ReadHandler done) {
  // The exchange claims the single read slot on the caller's thread, so a second read raises at
  // once and not later on the I/O thread.
  if (reading_.exchange(true)) throw InvalidOperationException("A read is already outstanding on this TCP client");
  asio::post(IoThread::Context(), [self = shared_from_this(), into, done = std::move(done)]() mutable {
    if (self->closed_ || !self->connected_ || !self->socket_.is_open()) {
      self->reading_ = false;
      done(0, "The socket is not connected");
      return;
    }
    self->socket_.async_read_some(asio::buffer(into.data(), into.size()),
                                  [self, done = std::move(done)](const asio::error_code& error, std::size_t bytes) {
                                    // The slot is freed before `done` runs, so the handler can
                                    // start the next read itself.
                                    self->reading_ = false;
                                    if (error == asio::error::eof) {
                                      self->connected_ = false;
                                      done(0, {});
                                    } else if (error) {
                                      self->connected_ = false;
                                      done(0, error.message());
                                    } else {
                                      done(bytes, {});
                                    }
                                  });
  });
}

void TcpClient::Send(std::span<const std::uint8_t> bytes) {
  // Also keeps two senders apart: a large buffer may take several writes, and another thread's
  // bytes must not land between them.
  std::lock_guard guard(sendLock_);
  if (closed_ || !connected_) throw IOException("The socket is not connected");
  // The descriptor is only closed by Close's hand-over, which waits for this lock.
  const int fd = socket_.native_handle();
  // One deadline covers the whole buffer, not each write. With 3000 ms allowed, if the first wait
  // takes 1000 ms, the next one lasts at most 2000 ms.
  const auto deadline = std::chrono::steady_clock::now() + options_.sendTimeout;
  const std::uint8_t* at = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    // MSG_DONTWAIT returns at once when the buffer is full, leaving the waiting to poll and the
    // deadline; MSG_NOSIGNAL turns a vanished peer into an error instead of a SIGPIPE that would
    // end the process.
    const ssize_t sent = ::send(fd, at, left, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (sent > 0) {
      at += sent;
      left -= static_cast<std::size_t>(sent);
      continue;
    }
    if (sent < 0 && errno == EINTR) continue;
    if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      const auto remaining =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
      // The cast drops fractions, so 0.4 ms left counts as 0 and times out.
      if (remaining <= 0) {
        connected_ = false;
        throw IOException("The send timed out with " + std::to_string(left) + " bytes unsent");
      }
      // The result of poll is not needed: on room, error, time-out or interruption the loop tries
      // the send again and judges by that.
      pollfd wait{fd, POLLOUT, 0};
      ::poll(&wait, 1, static_cast<int>(remaining));
      continue;
    }
    connected_ = false;
    throw IOException(std::string("The send failed: ") + std::strerror(errno));
  }
}

void TcpClient::Close() {
  if (closed_.exchange(true)) return;
  hasSocket_ = false;
  // Wakes a send blocked on a full buffer and a read in progress. Once connected, only the
  // hand-over below closes the descriptor, so it is still this socket's.
  if (connected_.exchange(false)) ::shutdown(socket_.native_handle(), SHUT_RDWR);
  asio::post(IoThread::Context(), [self = shared_from_this()] {
    std::lock_guard guard(self->sendLock_);
    asio::error_code ignored;
    // A pending connect still gets its outcome: the cancelled resolve or aborted connect arrives
    // in OnResolved or TryEndpoint, which sees closed_ and finishes as Failed. The cancelled timer
    // reports nothing.
    self->resolver_.cancel();
    self->timer_.cancel();
    self->socket_.shutdown(tcp::socket::shutdown_both, ignored);
    self->socket_.close(ignored);
  });
}

std::string TcpClient::RemoteAddress() const {
  std::lock_guard guard(peerLock_);
  return peerAddress_;
}

std::uint16_t TcpClient::RemotePort() const {
  std::lock_guard guard(peerLock_);
  return peerPort_;
}

}  // namespace kova::platform
