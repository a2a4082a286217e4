/*
 * Runs one TCP connection at a time and reports its state and its data to callbacks on the main
 * thread. Connect starts an attempt, OnConnectOutcome settles it, and after StartRecive the reads
 * continue by themselves through Recive and OnRead, which feeds the decoder _mgr. Each attempt
 * takes a new id from _connectTime; asynchronous results carry that id and are dropped when it no
 * longer matches _connectID. _stateLock covers the client pointer and the callbacks, and nested
 * calls take it again, so it has to be re-entrant.
 */
#include "runtime/net/net_socket.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <utility>
#include <vector>

#include "foundation/glog.h"
#include "foundation/loop_manager.h"
#include "foundation/signing_settings.h"
#include "foundation/system_config.h"
#include "platform/core/exception.h"
#include "runtime/net/net_script_calls.h"

namespace kova::Com::KvEngine::Net {
namespace {

using platform::ConnectOutcome;
using platform::TcpClient;

constexpr std::uint8_t kHeartbeatFlag = 255;

// Writes the high byte first, the order the decoder reads: 258 becomes 00 00 01 02. Shifting the
// unsigned form keeps negative values well defined.
void PutInt32(std::vector<std::uint8_t>& out, std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(bits >> shift));
}

std::string Id(std::int32_t id) { return " |connectID:" + std::to_string(id); }

std::string StaleId(std::int32_t current, std::int32_t given) {
  return "最新的connectID:" + std::to_string(current) + "  返回的connectID:" + std::to_string(given);
}

}  // namespace

NetSocket::NetSocket() = default;

NetSocket::~NetSocket() {
  if (_tcpClient) _tcpClient->Close();
}

// The callback is stored twice because bodies arrive by two routes: the decoder for socket reads
// and _onLuaRead for IoCompletePacket.
void NetSocket::InitFuncs(ReadCallback readCallback, StatusCallback statusCallback) {
  std::lock_guard guard(_stateLock);
  _onLuaRead = readCallback;
  _netStateChange = std::move(statusCallback);
  _mgr->SetonLuaRead(std::move(readCallback));
}

void NetSocket::Connect(const std::string& host, std::int32_t port) {
  std::lock_guard guard(_stateLock);
  // Drops the previous client first. Close sets the status without posting it, so a reconnect does
  // not send the scripts a ClientClose.
  Close();
  _host = host;
  _port = port;
  platform::TcpOptions options;
  options.noDelay = true;
  options.sendTimeout = std::chrono::milliseconds(3000);
  options.sendBufferSize = kBufferSize;
  options.receiveBufferSize = kBufferSize;
  _tcpClient = TcpClient::Create(options);
  const std::int32_t id = ++_connectTime;
  _connectID = id;
  _sequenceId = 0;
  _isConnecting = true;
  // Half a frame from the old connection must not be joined to the first bytes of the new one.
  // This also lifts a broken stream, and has to come before the new connection can deliver
  // anything.
  _mgr->ClearTail();
  GLog::Warning("Socket尝试连接-->" + host + ":" + std::to_string(port) + Id(id));
  ConnectAsync(host, port);
}

void NetSocket::ConnectAsync(const std::string& host, std::int32_t port) {
  const std::int32_t id = _connectID;
  try {
    // Checked before the narrowing cast below, which would turn 65536 into port 0.
    if (port < 0 || port > 65535) throw platform::ArgumentOutOfRangeException("The port is outside 0 to 65535", "port");
    // A weak pointer lets the socket be destroyed while the attempt is pending. The object must be
    // owned by a shared_ptr, otherwise lock() fails and the outcome is ignored.
    std::weak_ptr<NetSocket> weak = weak_from_this();
    _tcpClient->ConnectAsync(host, static_cast<std::uint16_t>(port), std::chrono::milliseconds(_connectTimeout.load()),
                             [weak, id](ConnectOutcome outcome, const std::string& error) {
                               if (auto self = weak.lock()) self->OnConnectOutcome(id, outcome, error);
                             });
  } catch (const std::exception& e) {
    // A failure to start ends like a failed attempt, so the caller learns of it through the status
    // callback and not through an exception.
    _isConnecting = false;
    GLog::Warning(std::string("Socket连接失败-->") + e.what());
    SetNetstatus(NetStatus::ConnectFail);
  }
}

void NetSocket::OnConnectOutcome(std::int32_t id, ConnectOutcome outcome, const std::string& error) {
  if (outcome == ConnectOutcome::TimedOut) {
    CheckConnectTimeOut(id, true);
    return;
  }
  {
    std::lock_guard guard(_stateLock);
    // Close clears this flag, so a late outcome of an attempt that was closed meanwhile stops
    // here.
    if (!_isConnecting) {
      GLog::Warning("Socket当前没有进行连接，不作处理");
      return;
    }
    // If attempt 3 was replaced by attempt 4, the outcome of 3 finds _connectID at 4 and must not
    // settle the newer attempt.
    if (_connectID != id) {
      GLog::Warning("Socket连接ID不匹配，不做处理 |" + StaleId(_connectID, id));
      return;
    }
    ConnectCallBack(id, outcome == ConnectOutcome::Connected ? std::string() : error);
  }
  CheckConnectTimeOut(id, false);
}

// Runs with _stateLock held by OnConnectOutcome, so the client cannot be swapped through Connect,
// Close or SettcpClient between these checks.
void NetSocket::ConnectCallBack(std::int32_t id, const std::string& error) {
  _isConnecting = false;
  if (!_tcpClient) {
    GLog::Warning("Socket连接失败-->null" + Id(id));
    SetNetstatus(NetStatus::ConnectFail);
    return;
  }
  if (!error.empty()) {
    GLog::Warning("Socket连接捕捉到异常--->" + Id(id) + "\n" + error);
    SetNetstatus(NetStatus::ConnectFail);
    return;
  }
  // An empty error is not enough: the client itself must still report a live connection before the
  // status changes.
  if (_tcpClient->HasSocket() && _tcpClient->Connected()) {
    _isConnected = true;
    // Scrambled frames are numbered from 1 on each connection. The reset comes before the status
    // is posted, so a send made in answer to Connected uses 1.
    _sequenceId = 1;
    GLog::Warning("Socket连接成功-->NetStatus.Connected" + Id(id));
    SetNetstatus(NetStatus::Connected);
    return;
  }
  GLog::Warning(std::string("Socket连接失败-->") + (_tcpClient->HasSocket() ? "False" : "null") + Id(id));
  SetNetstatus(NetStatus::ConnectFail);
}

void NetSocket::CheckConnectTimeOut(std::int32_t id, bool timedOut) {
  if (!timedOut) {
    GLog::Warning("Socket返回了连接处理" + Id(id));
    return;
  }
  std::lock_guard guard(_stateLock);
  // A time-out of an attempt that a newer Connect replaced must not end the newer one.
  if (_connectID != id) {
    GLog::Warning("Socket连接ID不匹配，不做处理 |" + StaleId(_connectID, id));
    return;
  }
  _isConnecting = false;
  GLog::Warning("Socket连接超时-->NetStatus.ConnectTimeOut" + Id(id));
  SetNetstatus(NetStatus::ConnectTimeOut);
}

// Needs both a live client and the status Connected. After SendFail or ServerClose it is false
// even if the client still reports a connection, which stops further reads and sends.
bool NetSocket::IsConnected() const {
  std::lock_guard guard(_stateLock);
  return _tcpClient && _tcpClient->HasSocket() && _tcpClient->Connected() && _currentStatus == NetStatus::Connected;
}

void NetSocket::Close() {
  std::lock_guard guard(_stateLock);
  _isConnecting = false;
  _isConnected = false;
  // Without a client the last status stays as it was, so closing twice changes nothing more.
  if (!_tcpClient) return;
  GLog::Warning("Socket手动执行关闭");
  try {
    _tcpClient->Close();
  } catch (const std::exception& e) {
    GLog::Error(std::string("Socket手动关闭捕捉到异常--->") + e.what(), true);
  }
  // Drops this object's reference; a thread that took the client through tcpClient() can finish
  // with its own.
  _tcpClient.reset();
  _currentStatus = NetStatus::ClientClose;
}

void NetSocket::SetNetstatus(NetStatus status) {
  _currentStatus = status;
  PostStatus(status);
}

// The callback is copied under the lock but called later without it, so a script may call Connect
// or Close from inside. Repeated statuses are posted again, as nothing here compares them with the
// last one.
void NetSocket::PostStatus(NetStatus status) {
  StatusCallback callback;
  {
    std::lock_guard guard(_stateLock);
    callback = _netStateChange;
  }
  if (callback) LoopManager::RunOnMainThread([callback = std::move(callback), status] { callback(status); });
}

// Connecting does not start reading: the owner calls this once after Connected, and from then on
// OnRead calls it after each chunk it handles.
void NetSocket::StartRecive() {
  if (IsConnected()) Recive(0, kReadSize);
}

void NetSocket::Recive(std::int32_t offset, std::int32_t size) {
  // The local reference keeps the client alive if Close resets _tcpClient during the call.
  std::shared_ptr<TcpClient> client = tcpClient();
  if (!client) return;
  const std::int32_t id = _connectID;
  std::weak_ptr<NetSocket> weak = weak_from_this();
  try {
    // The read keeps the buffer alive: a socket dropped meanwhile must not leave it writing to freed memory.
    client->ReceiveAsync(std::span(*_mBuffer).subspan(static_cast<std::size_t>(offset), static_cast<std::size_t>(size)),
                         [weak, id, buffer = _mBuffer](std::size_t bytes, const std::string& error) {
                           if (auto self = weak.lock()) self->OnRead(id, bytes, error);
                         });
  } catch (const platform::InvalidOperationException&) {
    // A read is outstanding on this connection: one read at a time into the one buffer.
  }
}

void NetSocket::OnRead(std::int32_t id, std::size_t bytes, const std::string& error) {
  // Close clears _isConnected, so a read that completes after a manual close does not report
  // ServerClose on top of it.
  if (!_isConnected) {
    GLog::Warning("连接未开启,ID：" + std::to_string(id));
    return;
  }
  if (_connectID != id) {
    GLog::Warning("Recive连接ID不匹配，不做处理 |" + StaleId(_connectID, id));
    return;
  }
  if (!error.empty()) {
    GLog::Warning("Socket报错断开-->NetStatus.ServerClose");
    SetNetstatus(NetStatus::ServerClose);
    return;
  }
  // A read of zero bytes without an error is how TCP signals that the peer has ended its side.
  if (bytes == 0) {
    GLog::Warning("Socket后端断开-->NetStatus.ServerClose");
    SetNetstatus(NetStatus::ServerClose);
    return;
  }
  // The chunk is decoded before StartRecive below, because the next read reuses _mBuffer from its
  // start.
  if (!_mgr->OnReceiveData(std::span<const std::uint8_t>(_mBuffer->data(), bytes))) {
    // The decoder broke the stream (a length past the limit, which it logged): it ends here.
    SetNetstatus(NetStatus::ServerClose);
    // The status is already ServerClose at this point, so IsConnected is false before the client
    // is shut.
    if (auto client = tcpClient()) client->Close();
    return;
  }
  StartRecive();
}

void NetSocket::Send(std::span<const std::uint8_t> bytes) {
  if (IsConnected()) {
    try {
      tcpClient()->Send(bytes);
    } catch (const platform::Exception& e) {
      GLog::Warning("Socket数据发送失败：" + e.Message());
      SetNetstatus(NetStatus::SendFail);
    }
    return;
  }
  // Reports a dead connection once. The first send after ServerClose posts SendFail; later ones
  // find that status and return silently until a new connection changes it.
  if (_currentStatus == NetStatus::SendFail) return;
  GLog::Warning("Socket数据发送失败:当前网络已经断开");
  SetNetstatus(NetStatus::SendFail);
}

void NetSocket::Send(const std::shared_ptr<platform::Bytes>& bytes) {
  if (!bytes) throw platform::ArgumentNullException("Nothing to send", "bytes");
  Send(bytes->Span());
}

void NetSocket::Send(const std::shared_ptr<MsgBuffer>& message) {
  if (!message) throw platform::ArgumentNullException("Nothing to send", "message");
  // A missing buffer counts as length 0, so just size 0 passes the check and an empty span is
  // sent.
  const std::int32_t length = message->buffer ? message->buffer->Length() : 0;
  if (message->size < 0 || message->size > length) {
    throw platform::ArgumentOutOfRangeException("The size is outside the message's buffer", "size");
  }
  Send(std::span<const std::uint8_t>(message->buffer ? message->buffer->data() : nullptr,
                                     static_cast<std::size_t>(message->size)));
}

void NetSocket::SendHB() {
  // Built on the first heartbeat and reused afterwards. The length is 1 because it counts the flag
  // alone: 4 length bytes and the flag make the 5 bytes sent, with no time field in this
  // direction.
  if (!hbByte) {
    hbByte = std::make_shared<ByteArray>();
    hbByte->WriteInt(1);
    hbByte->WriteByte(kHeartbeatFlag);
  }
  Send(std::span<const std::uint8_t>(hbByte->Buffer()->data(), 5));
}

// For a 10-byte body the plain frame has L = 11 and 15 bytes in all. The scrambled one adds the
// 4-byte sequence after the flag, giving L = 15 and 19 bytes, which is the n + 9 reserved. The
// body is scrambled in place, so it should not be passed in again as if it were plain.
void NetSocket::EncryptAndSend(std::uint8_t flag, const std::shared_ptr<ByteArray>& body, bool scramble) {
  if (!body) throw platform::ArgumentNullException("A frame needs a body", "body");
  const std::int32_t n = body->Length();
  const auto bytes = std::span<std::uint8_t>(body->Buffer()->data(), static_cast<std::size_t>(n));
  std::vector<std::uint8_t> frame;
  frame.reserve(static_cast<std::size_t>(n) + 9);
  if (!scramble) {
    PutInt32(frame, n + 1);
    frame.push_back(flag);
  } else {
    const std::int32_t sequence = _sequenceId;
    Scramble(sequence, bytes);  // first, so a missing setting raises before anything changes
    ++_sequenceId;
    PutInt32(frame, n + 5);
    frame.push_back(flag);
    PutInt32(frame, sequence);
  }
  frame.insert(frame.end(), bytes.begin(), bytes.end());
  Send(std::span<const std::uint8_t>(frame));
}

std::uint8_t NetSocket::CalculateInterval(std::int32_t sequence) { return SigningSettings::ScrambleStride(sequence); }

// XORs one byte in every stride bytes with a key that changes at each step. With stride 3 and
// first key 6, byte 0 takes 6, the key becomes (0 + 6) ^ 3 = 5 for byte 3, then (3 + 5) ^ 3 = 11
// for byte 6. The key does not depend on the data, so a second pass with the same sequence
// restores the body. The stride must be at least 1 for the loop to advance.
void NetSocket::Scramble(std::int32_t sequence, std::span<std::uint8_t> body) {
  const std::uint8_t stride = CalculateInterval(sequence);
  auto key = static_cast<std::uint8_t>(stride ^ SigningSettings::ScrambleKeyMask());
  for (std::size_t i = 0; i < body.size(); i += stride) {
    body[i] ^= key;
    key = static_cast<std::uint8_t>(((i + key) % 256) ^ stride);
  }
}

std::shared_ptr<TcpClient> NetSocket::tcpClient() const {
  std::lock_guard guard(_stateLock);
  return _tcpClient;
}

// Swaps the pointer alone: the id, the status and _isConnected keep their values, and the previous
// client is not closed here.
void NetSocket::SettcpClient(std::shared_ptr<TcpClient> client) {
  std::lock_guard guard(_stateLock);
  _tcpClient = std::move(client);
}

// Takes a packet that is already cut, so it bypasses the decoder and its kept bytes. Failures,
// including a null body, are logged on the main thread and do not reach the caller.
void NetSocket::IoCompletePacket(std::uint8_t flag, const std::shared_ptr<platform::Bytes>& body, bool echo,
                                 std::int64_t) {
  try {
    if (echo) EchoByte(body ? body->Span() : std::span<const std::uint8_t>(), body ? body->Length() : 0,
                       "all " + std::to_string(flag));
    if (flag == kHeartbeatFlag) {
      // No server time is read on this route, so the scripts receive 0, and the body may be null.
      Module::Net::KovaSocket::NetScriptCalls::PostHeartbeat(0);
      return;
    }
    if (!body) throw platform::ArgumentNullException("A packet needs a body", "body");
    auto packet = std::make_shared<ByteArray>(body);
    Module::Net::KovaSocket::InflateIfCompressed(flag, *packet);
    ReadCallback read;
    {
      std::lock_guard guard(_stateLock);
      read = _onLuaRead;
    }
    if (read) LoopManager::RunOnMainThread([read = std::move(read), packet = std::move(packet)] { read(packet); });
  } catch (const std::exception& e) {
    LoopManager::RunOnMainThread([message = std::string(e.what())] { GLog::Error(message, true); });
  }
}

std::string NetSocket::GetIPv6(const std::string& host, std::int32_t) { return host + "&&ipv4"; }

std::shared_ptr<NetSocket::IpType> NetSocket::GetIpType(const std::string& host, std::int32_t port) {
  // The unchanged host with InterNetwork is the answer unless the text below names ipv6.
  auto result = std::make_shared<IpType>(IpType{host, platform::AddressFamily::InterNetwork});
  const std::string text = GetIPv6(host, port);
  const auto first = text.find("&&");
  if (first == std::string::npos) return result;
  const auto second = text.find("&&", first + 2);
  // Takes the part between the first two separators, or up to the end if there is one separator.
  // In h&&ipv6&&x they stand at 1 and 7, so 4 characters are taken from position 3.
  const std::string secondPart = text.substr(first + 2, second == std::string::npos ? std::string::npos : second - first - 2);
  if (secondPart == "ipv6") *result = {text.substr(0, first), platform::AddressFamily::InterNetworkV6};
  return result;
}

std::string NetSocket::GetIPv6Address(const std::string& host, std::int32_t port) { return GetIpType(host, port)->newHost; }

void NetSocket::EchoByte(std::span<const std::uint8_t> bytes, std::int32_t size, const std::string& text) {
  // Message bodies may carry account data: their bytes are written in debug builds only.
  if (!SystemConfig::IsDebug()) return;
  std::string line = text + "    ";
  // Raising a negative size to 0 must come before the cast, which would make it huge. A size of 20
  // for 8 bytes is cut to 8.
  const std::size_t count = std::min(bytes.size(), static_cast<std::size_t>(std::max(size, 0)));
  for (std::size_t i = 0; i < count; ++i) line += std::to_string(bytes[i]) + ",";
  GLog::Info(line);
}

void NetSocket::EchoByte1(std::int32_t a, std::int32_t b) {
  GLog::Info("EchoByte1    " + std::to_string(a) + "==" + std::to_string(b));
}

}  // namespace kova::Com::KvEngine::Net
