// KovaConnection: the game socket's stream decoder. It joins each received chunk to the bytes
// kept from the last one, cuts whole frames by their 32-bit big-endian length, and posts each
// result to the main thread (LoopManager::RunOnMainThread), so heartbeats and bodies reach the
// scripts there in arrival order. Rule: any thread may hand in chunks (the I/O thread, or a
// script); one lock per decoder covers the whole append-and-cut step and the read callback.
//
// Frames: L (int32), flag, L - 1 body bytes. Flag 255 is a heartbeat whose next 4 bytes are the
// server time; exactly those 5 bytes after L are consumed whatever L says, and the decoder
// waits until they are there. Flags 1, 3, 5 carry one zlib stream, inflated before delivery;
// a body that does not inflate (or inflates past ByteArray::MaxUncompressSize) is logged as
// "协议解压失败" on the main thread and dropped. L of 0 or less consumes only its 4 bytes.
// L above MaxFrameLength breaks the stream: an Error line, the kept bytes dropped, nothing
// allocated for the claimed size, and every later chunk refused until ClearTail; a failure
// while cutting (memory for a body) ends the stream the same way, without a line.
//
// The kept bytes live in one working buffer that only grows by appending: a long frame that
// arrives in many reads is copied once into it, not again at every read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "foundation/byte_array.h"
#include "foundation/single.h"
#include "platform/core/bytes.h"

namespace kova::Module::Net::KovaSocket {

class KovaConnection : public Single<KovaConnection> {
 public:
  using ReadCallback = std::function<void(std::shared_ptr<ByteArray>)>;

  static constexpr std::int64_t kDefaultMaxFrameLength = 16 * 1024 * 1024;

  KovaConnection() = default;

  // Script-facing: appends the first `length` bytes of `chunk` (ArgumentOutOfRangeException
  // beyond its length) and delivers every whole frame.
  void OnReceiveData(const std::shared_ptr<platform::Bytes>& chunk, std::int32_t length);
  // The same for the socket. False when this chunk, or an earlier one, broke the stream.
  bool OnReceiveData(std::span<const std::uint8_t> chunk);
  // Forgets the kept bytes and a broken stream: the next chunk starts a new stream.
  void ClearTail();

  // Receives each inbound body on the main thread; an empty callback drops bodies.
  ReadCallback onLuaRead() const;
  void SetonLuaRead(ReadCallback callback);

  // The largest L a frame may claim (a setting; kDefaultMaxFrameLength unless set).
  static std::int64_t MaxFrameLength();
  static void SetMaxFrameLength(std::int64_t bytes);

 private:
  // Under _lock. Cuts every whole frame from the read position; false when L was too large.
  bool DecodeDealingData();
  // Under _lock; the read position is at the flag of a whole frame of length L.
  void DecodeVoData(std::int32_t length);
  void QueueBody(std::shared_ptr<ByteArray> body);

  mutable std::mutex _lock;
  std::vector<std::uint8_t> _dealingData;  // the kept bytes, then the latest chunk
  std::size_t _readAt = 0;                 // the first byte not yet cut
  bool _broken = false;
  ReadCallback _onLuaRead;
};

// Inflates `body` in place when `flag` marks a compressed body (1, 3, 5); otherwise nothing.
// DecodingException when it does not inflate.
void InflateIfCompressed(std::uint8_t flag, ByteArray& body);

}  // namespace kova::Module::Net::KovaSocket
