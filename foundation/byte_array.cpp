/*
 * Turns values into the protocol's bytes and back on a MemoryStream whose one position both reads
 * and writes move. Text passes through ToUtf8 on the way out and a strict check on the way in.
 * Fixed-size reads that run short end in ReadPastTheEnd, whereas ReadBytes and ReadUtfBytes settle
 * for what is left. Compress and Uncompress put a new fixed stream in place and close the old one,
 * so a stream taken earlier from Stream() is closed too.
 */
#include "foundation/byte_array.h"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>

#include "platform/codec.h"
#include "platform/text.h"

namespace kova {
namespace {

// Atomic because all buffers share the limit, even when different threads use them.
std::atomic<std::size_t> gMaxUncompressSize{64u << 20};

constexpr std::size_t kMaxUtfBytes = 65535;

// Texts reach the buffer as the scripts hold them; an invalid piece becomes U+FFFD, as it
// would when a text is made from those bytes, so the peer always gets valid UTF-8.
std::string ToUtf8(std::string_view s) {
  // ASCII is already valid UTF-8 and skips the round trip through UTF-16, which is what replaces
  // invalid pieces.
  const bool ascii = std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (ascii) return std::string(s);
  return platform::Utf16ToUtf8(platform::Utf8ToUtf16(s));
}

std::span<const std::uint8_t> AsBytes(std::string_view s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

}  // namespace

ByteArray::ByteArray() : _mStream(std::make_shared<MemoryStream>()) {}

ByteArray::ByteArray(std::shared_ptr<platform::Bytes> buffer) : _mStream(std::make_shared<MemoryStream>(std::move(buffer))) {}

ByteArray::ByteArray(std::shared_ptr<MemoryStream> ms) : _mStream(std::move(ms)) {
  // Refused here because the other methods use the stream without a null check.
  if (!_mStream) throw platform::ArgumentNullException("A byte buffer needs a stream", "ms");
}

void ByteArray::EndOfData() { throw platform::EndOfStreamException("Unable to read beyond the end of the stream."); }

void ByteArray::ReadPastTheEnd() {
  std::uint8_t rest[8];
  _mStream->Read(rest, sizeof(rest));  // fewer than 8 remain: moves to the end (checks it is open)
  EndOfData();
}

double ByteArray::ReadDouble() {
  std::uint64_t bits;
  // No byte swap, unlike ReadBE: the bytes are taken in the host's order, which the header asserts
  // is little-endian.
  if (!_mStream->TryReadFew(reinterpret_cast<std::uint8_t*>(&bits), 8)) ReadPastTheEnd();
  return std::bit_cast<double>(bits);
}

std::string ByteArray::ReadUtf() {
  const std::int16_t count = ReadShort();
  // A count of 40000 arrives as -25536 and is refused, with its two bytes already consumed.
  if (count < 0) throw platform::ArgumentOutOfRangeException("The text's byte count is negative", "count");
  return ReadUtfBytes(count);
}

void ByteArray::WriteUtf(std::string_view value) {
  const std::string text = ToUtf8(value);
  // Measured after conversion, since replacing one invalid byte with U+FFFD takes three bytes and
  // can push a text over the limit.
  if (text.size() > kMaxUtfBytes) {
    throw platform::ArgumentOutOfRangeException(
        fmt::format("A text of {} UTF-8 bytes does not fit the 16-bit count", text.size()), "value");
  }
  WriteShort(static_cast<std::int32_t>(text.size()));
  _mStream->Write(AsBytes(text));
}

std::string ByteArray::ReadUtfBytes(std::int32_t length) {
  if (length < 0) throw platform::ArgumentOutOfRangeException("The length cannot be negative", "length");
  // The floor of 0 covers a position beyond the content's end.
  const std::int32_t available = std::max(0, _mStream->Length() - _mStream->Position());
  // Sized by what remains, so a huge `length` cannot force a huge allocation.
  std::string text(static_cast<std::size_t>(std::min(length, available)), '\0');
  if (!text.empty()) _mStream->Read(reinterpret_cast<std::uint8_t*>(text.data()), static_cast<std::int32_t>(text.size()));
  // Only validates; the converted text is dropped. The bytes are already consumed when this
  // throws.
  platform::Utf8ToUtf16Strict(text);  // DecodingException on invalid UTF-8
  return text;
}

void ByteArray::WriteUtfBytes(std::string_view value) { _mStream->Write(AsBytes(ToUtf8(value))); }

std::string ByteArray::ReadMultiByte(std::int32_t length, std::string_view) { return ReadUtfBytes(length); }

void ByteArray::WriteMultiByte(std::optional<std::string_view> value, std::string_view) {
  if (!value) throw platform::ArgumentNullException("WriteMultiByte needs a text", "value");
  WriteUtfBytes(*value);
}

void ByteArray::WriteBytes(std::span<const std::uint8_t> buffer) { _mStream->Write(buffer); }

void ByteArray::WriteBytes(std::span<const std::uint8_t> bytes, std::int32_t offset, std::int32_t length) {
  if (offset < 0) throw platform::ArgumentOutOfRangeException("The offset cannot be negative", "offset");
  if (length < 0) throw platform::ArgumentOutOfRangeException("The length cannot be negative", "length");
  // Added as size_t, because the sum of two large 32-bit values would overflow.
  if (static_cast<std::size_t>(offset) + static_cast<std::size_t>(length) > bytes.size()) {
    throw platform::ArgumentException("Offset and length reach past the end of the array", "length");
  }
  _mStream->Write(bytes.subspan(static_cast<std::size_t>(offset), static_cast<std::size_t>(length)));
}

std::int32_t ByteArray::ReadBytes(std::span<std::uint8_t> bytes, std::int32_t offset, std::int32_t length) {
  if (offset < 0) throw platform::ArgumentOutOfRangeException("The offset cannot be negative", "offset");
  if (length < 0) throw platform::ArgumentOutOfRangeException("The length cannot be negative", "length");
  const std::int32_t available = std::max(0, _mStream->Length() - _mStream->Position());
  const std::int32_t n = std::min(length, available);
  // Tests the clamped count, not `length`: asking for 100 bytes with 10 left fits an array of 10.
  if (static_cast<std::size_t>(offset) + static_cast<std::size_t>(n) > bytes.size()) {
    throw platform::IndexOutOfRangeException(
        fmt::format("{} bytes do not fit an array of {} from index {}", n, bytes.size(), offset));
  }
  if (n == 0) return 0;
  return _mStream->Read(bytes.data() + offset, n);
}

void ByteArray::WriteLong(std::int64_t value) {
  // Count, sign and at most eight digits.
  std::uint8_t form[10];
  // Negated as unsigned, so the smallest 64-bit value, which has no positive counterpart, still
  // gets its magnitude of 2^63.
  std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  std::uint8_t count = 0;
  while (magnitude != 0) {
    // 300 becomes 02 00 2C 01, and -300 differs only in its sign byte, 01.
    form[2 + count++] = static_cast<std::uint8_t>(magnitude & 0xFF);
    magnitude >>= 8;
  }
  form[0] = count;
  // Zero counts as negative here: it is written as 00 01, without digits, and reads back as 0.
  form[1] = value <= 0 ? 1 : 0;
  _mStream->Write(std::span<const std::uint8_t>(form, 2u + count));
}

std::int64_t ByteArray::ReadLong(bool notLarge) {
  // WriteLong writes a one-byte count, so its output needs `notLarge` true.
  const std::uint32_t count = notLarge ? ReadUnsignedByte() : ReadUnsignedInt();
  const std::uint8_t sign = ReadByte();
  const std::int64_t available = std::max(0, _mStream->Length() - _mStream->Position());
  // Checked before the loop, so an oversized count fails at once instead of reading digit by digit
  // to the end.
  if (count > available) {
    _mStream->SetPosition(_mStream->Length());
    EndOfData();
  }
  std::uint64_t magnitude = 0;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint64_t digit = ReadByte();
    // Shifting by 64 or more is undefined, so later digits are only consumed, which leaves the
    // position at the next field.
    if (i < 8) magnitude |= digit << (8 * i);
  }
  return static_cast<std::int64_t>(sign == 1 ? 0 - magnitude : magnitude);
}

std::vector<std::uint8_t> ByteArray::CompressByte(std::span<const std::uint8_t> buffer) {
  return platform::ZlibCompress(buffer);
}

std::vector<std::uint8_t> ByteArray::DeCompressByte(std::span<const std::uint8_t> buffer) {
  return platform::ZlibInflate(buffer, gMaxUncompressSize.load()).bytes;
}

void ByteArray::Compress() {
  const auto& storage = Buffer();
  // The new bytes are complete before Replace closes the stream that `storage` refers into.
  Replace(CompressByte(storage->Span()));
}

void ByteArray::Uncompress() {
  const auto& storage = Buffer();
  Replace(DeCompressByte(storage->Span()));
}

void ByteArray::Replace(std::vector<std::uint8_t> bytes) {
  // Built before the old stream is closed, so a failed allocation leaves the buffer as it was.
  auto next = std::make_shared<MemoryStream>(std::make_shared<platform::Bytes>(std::move(bytes)));
  _mStream->Close();
  _mStream = std::move(next);
}

std::size_t ByteArray::MaxUncompressSize() { return gMaxUncompressSize.load(); }

void ByteArray::SetMaxUncompressSize(std::size_t bytes) { gMaxUncompressSize = bytes; }

}  // namespace kova
