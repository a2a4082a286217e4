/*
 * Cuts an arbitrarily split byte stream into frames. OnReceiveData appends a chunk to
 * _dealingData, DecodeDealingData walks the buffer, and DecodeVoData turns one frame into a
 * heartbeat post or a body for QueueBody. The walk moves just the index _readAt; the bytes
 * themselves are trimmed once per chunk, after the walk ends. The frame limit is one atomic for
 * the whole process, so changing it affects every decoder and needs no decoder lock.
 */
#include "runtime/net/kova_connection.h"

#include <atomic>
#include <cstring>
#include <exception>
#include <string>
#include <utility>

#include "foundation/glog.h"
#include "foundation/loop_manager.h"
#include "platform/core/exception.h"
#include "runtime/net/net_script_calls.h"

namespace kova::Module::Net::KovaSocket {
namespace {

constexpr std::uint8_t kHeartbeatFlag = 255;
constexpr std::size_t kLengthBytes = 4;
constexpr std::size_t kHeartbeatBytes = 5;  // the flag and the server time

// A function-local static is built on first use, so the limit can be set from another file's
// static initialiser.
std::atomic<std::int64_t>& MaxLength() {
  static std::atomic<std::int64_t> bytes{KovaConnection::kDefaultMaxFrameLength};
  return bytes;
}

// Copied with memcpy because a length may start at an unaligned address. On a little-endian
// machine the bytes 00 00 01 02 load as 0x02010000 and swap to 258.
std::uint32_t BigEndian32(const std::uint8_t* at) {
  std::uint32_t value;
  std::memcpy(&value, at, sizeof value);
  return __builtin_bswap32(value);
}

}  // namespace

void InflateIfCompressed(std::uint8_t flag, ByteArray& body) {
  if (flag == 1 || flag == 3 || flag == 5) body.Uncompress();
}

// A null chunk counts as length 0: with length 0 it returns quietly, with a positive length it
// throws.
void KovaConnection::OnReceiveData(const std::shared_ptr<platform::Bytes>& chunk, std::int32_t length) {
  const std::int32_t available = chunk ? chunk->Length() : 0;
  if (length < 0 || length > available) {
    throw platform::ArgumentOutOfRangeException("The length is outside the chunk", "length");
  }
  if (length == 0) return;
  OnReceiveData(std::span<const std::uint8_t>(chunk->data(), static_cast<std::size_t>(length)));
}

bool KovaConnection::OnReceiveData(std::span<const std::uint8_t> chunk) {
  std::lock_guard guard(_lock);
  if (_broken) return false;
  bool whole = false;
  try {
    _dealingData.insert(_dealingData.end(), chunk.begin(), chunk.end());
    whole = DecodeDealingData();
  } catch (const std::exception&) {
    // Out of memory for a body, say: where the stream stands is no longer known, so it ends.
    _broken = true;
  }
  // Only the bytes after the last whole frame move, and only after a frame was cut, so a
  // frame that arrives in many reads stays where it is until it is complete.
  if (!whole || _readAt == _dealingData.size()) {
    _dealingData.clear();
  } else if (_readAt > 0) {
    // With 30 bytes kept and _readAt at 22, the last 8 move to the front and the index restarts at
    // 0.
    _dealingData.erase(_dealingData.begin(), _dealingData.begin() + static_cast<std::ptrdiff_t>(_readAt));
  }
  _readAt = 0;
  return whole;
}

bool KovaConnection::DecodeDealingData() {
  while (_dealingData.size() - _readAt >= kLengthBytes) {
    // The signed cast makes a length with its top bit set negative, so FF FF FF FF is -1 and takes
    // the skip branch below, not the limit branch.
    const auto length = static_cast<std::int32_t>(BigEndian32(_dealingData.data() + _readAt));
    if (length > MaxFrameLength()) {
      _broken = true;
      GLog::Error("Socket协议长度超出上限，连接关闭 |length:" + std::to_string(length) +
                  " 上限:" + std::to_string(MaxFrameLength()));
      return false;
    }
    const std::size_t remaining = _dealingData.size() - _readAt - kLengthBytes;
    if (length <= 0) {
      _readAt += kLengthBytes;
      continue;
    }
    if (remaining < static_cast<std::size_t>(length)) return true;  // the frame waits for the next chunk
    // A heartbeat may claim L = 1 yet needs 5 bytes. With the flag and two time bytes here,
    // remaining is 3, so it waits. _readAt still points at the length, which is read again with
    // the next chunk.
    if (_dealingData[_readAt + kLengthBytes] == kHeartbeatFlag && remaining < kHeartbeatBytes) return true;
    _readAt += kLengthBytes;
    DecodeVoData(length);
  }
  return true;
}

void KovaConnection::DecodeVoData(std::int32_t length) {
  const std::uint8_t flag = _dealingData[_readAt];
  if (flag == kHeartbeatFlag) {
    NetScriptCalls::PostHeartbeat(BigEndian32(_dealingData.data() + _readAt + 1));
    _readAt += kHeartbeatBytes;
    return;
  }
  const auto* first = _dealingData.data() + _readAt + 1;
  const std::size_t size = static_cast<std::size_t>(length) - 1;
  // The body gets its own copy because the working buffer is trimmed and reused before the main
  // thread reads it.
  auto body = std::make_shared<ByteArray>(
      std::make_shared<platform::Bytes>(std::vector<std::uint8_t>(first, first + size)));
  // Stepping past the frame before inflating keeps the next length aligned even when this body is
  // dropped.
  _readAt += static_cast<std::size_t>(length);
  try {
    InflateIfCompressed(flag, *body);
  } catch (const platform::Exception& e) {
    LoopManager::RunOnMainThread([message = std::string(e.Message())] { GLog::Error("协议解压失败" + message, true); });
    return;
  }
  QueueBody(std::move(body));
}

void KovaConnection::QueueBody(std::shared_ptr<ByteArray> body) {
  if (!_onLuaRead) return;
  // The callback is captured by value, so a queued body goes to the callback that was set when its
  // frame was cut.
  LoopManager::RunOnMainThread([read = _onLuaRead, body = std::move(body)] { read(body); });
}

void KovaConnection::ClearTail() {
  std::lock_guard guard(_lock);
  _dealingData.clear();
  _dealingData.shrink_to_fit();
  _readAt = 0;
  _broken = false;
}

KovaConnection::ReadCallback KovaConnection::onLuaRead() const {
  std::lock_guard guard(_lock);
  return _onLuaRead;
}

void KovaConnection::SetonLuaRead(ReadCallback callback) {
  std::lock_guard guard(_lock);
  _onLuaRead = std::move(callback);
}

std::int64_t KovaConnection::MaxFrameLength() { return MaxLength().load(); }
void KovaConnection::SetMaxFrameLength(std::int64_t bytes) { MaxLength() = bytes; }

}  // namespace kova::Module::Net::KovaSocket
