// The game socket's frame decoder over outside bytes as the socket reads them: the first byte
// seeds the chunk sizes (1 to 64 bytes, so frames come split at every kind of place and glued
// several per chunk), the rest is the stream. Frame lengths and inflated bodies are bounded
// small so the fuzzer reaches the limits; the deliveries queued for the main thread are
// dropped after each input, a broken stream is started afresh, as Connect does, and the
// logger is quiet (its sinks would keep every line of a long run).
#include <algorithm>
#include <memory>
#include <span>

#include "foundation/byte_array.h"
#include "foundation/loop_manager.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/quiet_logger.h"
#include "runtime/net/kova_connection.h"

KOVA_FUZZ_TARGET(frame_decoder) {
  using kova::Module::Net::KovaSocket::KovaConnection;
  kova::fuzz::QuietLogger();
  if (size < 2) return;
  KovaConnection::SetMaxFrameLength(1 << 16);
  kova::ByteArray::SetMaxUncompressSize(1 << 18);
  KovaConnection decoder;
  std::size_t delivered = 0;
  decoder.SetonLuaRead([&delivered](std::shared_ptr<kova::ByteArray>) { ++delivered; });
  std::size_t step = 1 + data[0] % 64;
  for (std::size_t at = 1; at < size;) {
    const std::size_t length = std::min(step, size - at);
    if (!decoder.OnReceiveData(std::span(data + at, length))) decoder.ClearTail();
    at += length;
    step = 1 + (step * 31 + data[at - 1]) % 64;
  }
  kova::LoopManager::DisposeMainActions();
}
