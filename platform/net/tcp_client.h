// TcpClient: one client TCP connection. Resolve-and-connect and reads are asynchronous and
// complete on the platform's network I/O thread (IoThread); a send is synchronous on the
// caller's thread with a time-out. Rule for callers: a connect attempt ends in exactly one
// outcome (connected, failed or timed out), and a read completes exactly once, even when the
// client is closed meanwhile (then as a failure). Any thread may call; keep the client in a
// shared_ptr (completions keep it alive until they have run).
#pragma once

#include <asio/ip/tcp.hpp>
#include <asio/steady_timer.hpp>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>

namespace kova::platform {

struct TcpOptions {
  bool noDelay = true;
  std::chrono::milliseconds sendTimeout{3000};
  int sendBufferSize = 4096;     // bytes, 0: the system's default
  int receiveBufferSize = 4096;  // bytes, 0: the system's default
};

enum class ConnectOutcome { Connected, Failed, TimedOut };

class TcpClient : public std::enable_shared_from_this<TcpClient> {
 public:
  using ConnectHandler = std::function<void(ConnectOutcome outcome, const std::string& error)>;
  // `bytes` 0 with an empty error: the peer closed the stream. A non-empty error: the read
  // failed (the client closed it included); `bytes` is then 0.
  using ReadHandler = std::function<void(std::size_t bytes, const std::string& error)>;

  static std::shared_ptr<TcpClient> Create(TcpOptions options = {});
  ~TcpClient();
  TcpClient(const TcpClient&) = delete;
  TcpClient& operator=(const TcpClient&) = delete;

  // Resolves `host` (a name or an address text) and connects to the first address that takes
  // the connection. `done` runs once on the I/O thread. The time-out covers resolving and
  // connecting; when it ends first the attempt is abandoned (its socket closed), so a late
  // success cannot follow. InvalidOperationException for a second attempt on one client.
  void ConnectAsync(const std::string& host, std::uint16_t port, std::chrono::milliseconds timeout,
                    ConnectHandler done);
  // Starts one read of at most `into.size()` bytes; `into` must stay valid until `done` ran.
  // InvalidOperationException while another read is outstanding. Without a connection `done`
  // still runs, on the I/O thread, with an error.
  void ReceiveAsync(std::span<std::uint8_t> into, ReadHandler done);
  // Sends every byte or raises IOException (not connected, the peer gone, or the time-out
  // passed with bytes unsent; the stream is then unusable and the client no longer connected).
  void Send(std::span<const std::uint8_t> bytes);
  // Ends the connection: a pending connect fails, a pending read completes with an error, later
  // sends raise. Repeating it does nothing.
  void Close();

  // A connect succeeded and neither Close, a failed send nor a read that found the stream
  // ended or failed came since.
  bool Connected() const { return connected_.load(); }
  // A socket exists: from the start of an attempt until Close.
  bool HasSocket() const { return hasSocket_.load(); }
  // The address text and port of the peer once connected ("" and 0 before).
  std::string RemoteAddress() const;
  std::uint16_t RemotePort() const;

 private:
  explicit TcpClient(TcpOptions options);
  void OnResolved(const asio::error_code& error, const asio::ip::tcp::resolver::results_type& endpoints);
  void TryEndpoint(asio::ip::tcp::resolver::results_type endpoints, asio::ip::tcp::resolver::results_type::iterator at,
                   std::string lastError);
  // Runs the handler unless an outcome has already been given; on the I/O thread.
  void Finish(ConnectOutcome outcome, const std::string& error);
  void ApplyOptions(asio::ip::tcp::socket& socket);

  const TcpOptions options_;
  asio::ip::tcp::socket socket_;
  asio::ip::tcp::resolver resolver_;
  asio::steady_timer timer_;
  ConnectHandler connectDone_;  // I/O thread only once the attempt started
  bool outcomeGiven_ = false;   // I/O thread only
  std::atomic<bool> attempted_{false};
  std::atomic<bool> reading_{false};
  std::atomic<bool> connected_{false};
  std::atomic<bool> hasSocket_{false};
  std::atomic<bool> closed_{false};
  // Held by Send and by Close's hand-over of the descriptor, so a send never writes to a
  // descriptor number that the I/O thread has closed and the system has given to another file.
  std::mutex sendLock_;
  mutable std::mutex peerLock_;
  std::string peerAddress_;
  std::uint16_t peerPort_ = 0;
};

}  // namespace kova::platform
