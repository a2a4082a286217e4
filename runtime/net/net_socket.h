// NetSocket: the one TCP connection to the game server, driven by the scripts: they give it a
// read and a status callback, connect, start receiving, send bodies (plain or scrambled with
// the sequence number) and heartbeats, and close. Rule: the scripts' calls come from the main
// thread; connect, time-out and read completions run on the network I/O thread and reach the
// scripts only through the main-thread queue (LoopManager::RunOnMainThread), statuses and
// frames in arrival order. One attempt ends in exactly one outcome (Connected, ConnectFail or
// ConnectTimeOut); completions of an older attempt change nothing.
//
// Choices the scripts may rely on: Connect starts the decoder afresh (a new connection never
// starts misaligned); StartRecive while a read is outstanding does nothing; a frame longer
// than KovaConnection::MaxFrameLength closes the connection with ServerClose; a scrambled
// send without the scramble settings of signing.json raises InvalidOperationException and
// sends nothing; EchoByte writes bytes only in debug builds.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>

#include "foundation/byte_array.h"
#include "platform/core/bytes.h"
#include "platform/net/address_family.h"
#include "platform/net/tcp_client.h"
#include "runtime/net/kova_connection.h"
#include "runtime/net/net_status.h"

namespace kova::Com::KvEngine::Net {

using Com::Net::NetStatus;
using Module::Net::KovaSocket::KovaConnection;

class NetSocket : public std::enable_shared_from_this<NetSocket> {
 public:
  // Only `buffer` and `size` are used: Send(MsgBuffer) sends the first `size` bytes.
  struct MsgBuffer {
    MsgBuffer() = default;
    MsgBuffer(std::int32_t alasId, std::shared_ptr<platform::Bytes> buffer, std::int32_t size, std::uint8_t isZlib,
              std::shared_ptr<ByteArray> oByte)
        : alasId(alasId), buffer(std::move(buffer)), size(size), isZlib(isZlib), oByte(std::move(oByte)) {}

    std::int32_t alasId = 0;
    std::shared_ptr<platform::Bytes> buffer;
    std::int32_t size = 0;
    std::uint8_t isZlib = 0;
    std::shared_ptr<ByteArray> oByte;
  };
  // What GetIpType gives: the host to connect to and its address family.
  struct IpType {
    std::string newHost;
    platform::AddressFamily family = platform::AddressFamily::InterNetwork;
  };
  using ReadCallback = KovaConnection::ReadCallback;
  using StatusCallback = std::function<void(NetStatus)>;

  static constexpr std::int32_t kBufferSize = 4096;
  static constexpr std::int32_t kReadSize = 4095;

  NetSocket();
  ~NetSocket();  // closes the TCP client without a status
  NetSocket(const NetSocket&) = delete;
  NetSocket& operator=(const NetSocket&) = delete;

  void InitFuncs(ReadCallback readCallback, StatusCallback statusCallback);
  void Connect(const std::string& host, std::int32_t port);
  bool IsConnected() const;
  void Close();
  void StartRecive();
  void Send(const std::shared_ptr<platform::Bytes>& bytes);
  // ArgumentOutOfRangeException for a size beyond the buffer. (Shared, as the scripts hold it.)
  void Send(const std::shared_ptr<MsgBuffer>& message);
  void SendHB();
  // Sends one frame of `body`'s bytes; scrambling changes `body`'s storage in place.
  void EncryptAndSend(std::uint8_t flag, const std::shared_ptr<ByteArray>& body, bool scramble);
  // Any thread: stores the status and posts it to the status callback.
  void SetNetstatus(NetStatus status);

  std::int32_t connectID() const { return _connectID.load(); }
  std::shared_ptr<platform::TcpClient> tcpClient() const;
  void SettcpClient(std::shared_ptr<platform::TcpClient> client);
  std::int32_t connectTimeout() const { return _connectTimeout.load(); }  // milliseconds
  void SetconnectTimeout(std::int32_t milliseconds) { _connectTimeout = milliseconds; }
  NetStatus currentStatus() const { return _currentStatus.load(); }

  // Delivers one body that is already cut (`time` is not used).
  void IoCompletePacket(std::uint8_t flag, const std::shared_ptr<platform::Bytes>& body, bool echo, std::int64_t time);

  static std::string GetIPv6(const std::string& host, std::int32_t port);
  static std::shared_ptr<IpType> GetIpType(const std::string& host, std::int32_t port);
  static std::string GetIPv6Address(const std::string& host, std::int32_t port);

  void OpenEcho() {}
  static void EchoByte(std::span<const std::uint8_t> bytes, std::int32_t size, const std::string& text);
  static void EchoByte1(std::int32_t a, std::int32_t b);

  // Shared by every socket: Connect calls so far (the latest attempt's id), and the outbound
  // sequence number (0 at Connect, 1 once connected, +1 per scrambled send).
  static std::int32_t connectTime() { return _connectTime.load(); }
  static std::int32_t sequenceId() { return _sequenceId.load(); }

  // The stride schedule of the scramble, from signing.json's protocol settings.
  static std::uint8_t CalculateInterval(std::int32_t sequence);

 private:
  void ConnectAsync(const std::string& host, std::int32_t port);
  // On the I/O thread: the attempt's single outcome.
  void OnConnectOutcome(std::int32_t id, platform::ConnectOutcome outcome, const std::string& error);
  void ConnectCallBack(std::int32_t id, const std::string& error);
  void CheckConnectTimeOut(std::int32_t id, bool timedOut);
  void Recive(std::int32_t offset, std::int32_t size);
  void OnRead(std::int32_t id, std::size_t bytes, const std::string& error);
  void Send(std::span<const std::uint8_t> bytes);
  void PostStatus(NetStatus status);
  static void Scramble(std::int32_t sequence, std::span<std::uint8_t> body);

  const std::shared_ptr<std::array<std::uint8_t, kBufferSize>> _mBuffer =
      std::make_shared<std::array<std::uint8_t, kBufferSize>>();
  const std::shared_ptr<KovaConnection> _mgr = std::make_shared<KovaConnection>();
  std::atomic<NetStatus> _currentStatus{NetStatus::ClientClose};
  std::atomic<std::int32_t> _connectTimeout{3000};
  std::atomic<std::int32_t> _connectID{0};
  std::atomic<bool> _isConnecting{false};
  std::atomic<bool> _isConnected{false};
  std::string _host;
  std::int32_t _port = 0;
  std::shared_ptr<ByteArray> hbByte;
  // Guards the callbacks and the TCP client, which the I/O thread reads, and makes each
  // completion's check of the attempt id and its change of state one step.
  mutable std::recursive_mutex _stateLock;
  ReadCallback _onLuaRead;
  StatusCallback _netStateChange;
  std::shared_ptr<platform::TcpClient> _tcpClient;

  inline static std::atomic<std::int32_t> _connectTime{0};
  inline static std::atomic<std::int32_t> _sequenceId{0};
};

}  // namespace kova::Com::KvEngine::Net
