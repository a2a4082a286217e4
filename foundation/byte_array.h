// ByteArray: the byte buffer of the game-server protocol and the scripts, one position for
// reading and writing. Numbers are big-endian but ReadDouble (little-endian: peers rely on it);
// texts are UTF-8 (invalid bytes written as U+FFFD, rejected when read); 64-bit integers take
// the long form (count, sign, magnitude least significant first). One thread at a time.
#pragma once

#include <bit>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/memory_stream.h"
#include "platform/core/bytes.h"
#include "platform/core/exception.h"

namespace kova {

class ByteArray {
 public:
  // An empty growable buffer.
  ByteArray();
  // A fixed buffer over `buffer` itself: changes through either are seen by both.
  explicit ByteArray(std::shared_ptr<platform::Bytes> buffer);
  // A buffer over a stream it shares with the caller.
  explicit ByteArray(std::shared_ptr<MemoryStream> ms);

  std::int32_t Length() const { return _mStream->Length(); }
  std::int32_t Postion() const { return _mStream->Position(); }
  void SetPostion(std::int32_t value) { _mStream->SetPosition(value); }  // ArgumentOutOfRangeException below 0
  // The storage array up to the capacity (a growable buffer's array is replaced as it grows).
  const std::shared_ptr<platform::Bytes>& Buffer() const { return _mStream->GetBuffer(); }
  std::vector<std::uint8_t> BufferArray() const { return _mStream->ToArray(); }
  // Closes the storage; every later operation raises InvalidOperationException.
  void Clear() { _mStream->Close(); }
  const std::shared_ptr<MemoryStream>& Stream() const { return _mStream; }

  // A read past the end raises EndOfStreamException with the position at the content's end.
  bool ReadBoolean() { return ReadBE<std::uint8_t>() != 0; }
  void WriteBoolean(bool value) { WriteBE<std::uint8_t>(value ? 1 : 0); }
  std::uint8_t ReadByte() { return ReadBE<std::uint8_t>(); }
  std::uint8_t ReadUnsignedByte() { return ReadBE<std::uint8_t>(); }
  void WriteByte(std::uint8_t value) { WriteBE(value); }
  std::int16_t ReadShort() { return static_cast<std::int16_t>(ReadBE<std::uint16_t>()); }
  std::uint16_t ReadUnsignedShort() { return ReadBE<std::uint16_t>(); }
  void WriteShort(std::int32_t value) { WriteBE(static_cast<std::uint16_t>(value)); }  // the low 16 bits
  std::int32_t ReadInt() { return static_cast<std::int32_t>(ReadBE<std::uint32_t>()); }
  std::uint32_t ReadUnsignedInt() { return ReadBE<std::uint32_t>(); }
  void WriteInt32(std::int32_t value) { WriteBE(static_cast<std::uint32_t>(value)); }
  void WriteInt(std::int32_t value) { WriteInt32(value); }
  void WriteUnsignedInt(std::uint32_t value) { WriteInt32(static_cast<std::int32_t>(value)); }
  float ReadFloat() { return std::bit_cast<float>(ReadBE<std::uint32_t>()); }
  void WriteFloat(float value) { WriteBE(std::bit_cast<std::uint32_t>(value)); }
  double ReadDouble();  // little-endian
  void WriteDouble(double value) { WriteBE(std::bit_cast<std::uint64_t>(value)); }

  // A 16-bit byte count, then the bytes. A count of 32768 or more (negative as the signed count
  // it is read as) raises ArgumentOutOfRangeException; a text of more than 65535 bytes cannot be
  // written (ArgumentOutOfRangeException, nothing written).
  std::string ReadUtf();
  void WriteUtf(std::string_view value);
  // Up to `length` bytes (fewer at the end); DecodingException on invalid UTF-8.
  std::string ReadUtfBytes(std::int32_t length);
  void WriteUtfBytes(std::string_view value);
  // The character set is accepted and not used: always UTF-8. An absent text fails to write.
  std::string ReadMultiByte(std::int32_t length, std::string_view charSet);
  void WriteMultiByte(std::optional<std::string_view> value, std::string_view charSet);

  void WriteBytes(std::span<const std::uint8_t> buffer);
  void WriteBytes(std::span<const std::uint8_t> bytes, std::int32_t offset, std::int32_t length);
  // Copies up to `length` bytes (fewer at the end) to `bytes` from `offset`; returns how many.
  // IndexOutOfRangeException, reading nothing, when they would not fit.
  std::int32_t ReadBytes(std::span<std::uint8_t> bytes, std::int32_t offset, std::int32_t length);

  void WriteLong(std::int64_t value);
  void WriteInt64(std::int64_t value) { WriteLong(value); }
  // `notLarge`: a one-byte digit count; otherwise a 4-byte big-endian count. Digits past the
  // eighth are read and do not count.
  std::int64_t ReadLong(bool notLarge);
  std::string ReadInt64(bool notLarge) { return std::to_string(ReadLong(notLarge)); }

  // The zlib stream of the whole array, at zlib's default level.
  static std::vector<std::uint8_t> CompressByte(std::span<const std::uint8_t> buffer);
  // The bytes of the zlib stream at the start of `buffer` (what follows it is ignored);
  // DecodingException for anything else or past MaxUncompressSize.
  static std::vector<std::uint8_t> DeCompressByte(std::span<const std::uint8_t> buffer);
  // Replace the storage, up to its capacity, by a fixed storage of its compressed or inflated
  // bytes, position 0. Uncompress leaves the buffer unchanged when it fails.
  void Compress();
  void Uncompress();

  // The largest body inflating may produce (64 MiB unless set).
  static std::size_t MaxUncompressSize();
  static void SetMaxUncompressSize(std::size_t bytes);

 private:
  static_assert(std::endian::native == std::endian::little);

  template <class T>
  T ReadBE() {
    T value;
    if (!_mStream->TryReadFew(reinterpret_cast<std::uint8_t*>(&value), sizeof(T))) [[unlikely]] ReadPastTheEnd();
    return Swap(value);
  }
  template <class T>
  void WriteBE(T value) {
    value = Swap(value);
    _mStream->WriteFew(reinterpret_cast<const std::uint8_t*>(&value), sizeof(T));
  }
  template <class T>
  static T Swap(T v) {
    if constexpr (sizeof(T) == 1) return v;
    if constexpr (sizeof(T) == 2) return __builtin_bswap16(v);
    if constexpr (sizeof(T) == 4) return __builtin_bswap32(v);
    if constexpr (sizeof(T) == 8) return __builtin_bswap64(v);
  }
  [[noreturn]] static void EndOfData();
  // Takes what remains and fails: a read past the end leaves the position at the content's end.
  [[noreturn, gnu::cold]] void ReadPastTheEnd();
  void Replace(std::vector<std::uint8_t> bytes);

  std::shared_ptr<MemoryStream> _mStream;
};

}  // namespace kova
