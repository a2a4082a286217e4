// MemoryStream: bytes in memory with a content length, a capacity and one position for
// reading and writing. Growable when made empty (capacity grows to the largest of the need,
// 256 and twice the old capacity; bytes past the content are zero); fixed when made over a
// given array, which is then the storage itself. Not synchronised: one thread at a time.
// Reads and writes may name the stream's own storage: overlapping ranges copy correctly.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

#include "platform/core/bytes.h"

namespace kova {

class MemoryStream {
 public:
  MemoryStream();
  // Fixed over `buffer` (its whole length is content); null raises ArgumentNullException.
  explicit MemoryStream(std::shared_ptr<platform::Bytes> buffer);

  std::int32_t Length() const;
  std::int32_t Position() const;
  void SetPosition(std::int64_t position);  // ArgumentOutOfRangeException below 0 or past 2^31-1
  // The storage array, up to the capacity.
  const std::shared_ptr<platform::Bytes>& GetBuffer() const;
  std::vector<std::uint8_t> ToArray() const;  // a copy of the content

  // Copies up to `count` bytes from the position and moves it; returns how many (0 at the end).
  std::int32_t Read(std::uint8_t* destination, std::int32_t count);
  // Writes at the position: a gap past the content is zero-filled and the content grows to the
  // end of the write. Past a fixed storage's end it raises NotSupportedException, writing nothing.
  void Write(std::span<const std::uint8_t> bytes);

  // Read and Write for a few bytes, inline. TryReadFew reads only when all `count` bytes
  // remain and answers whether it did.
  bool TryReadFew(std::uint8_t* destination, std::int32_t count) {
    if (count > length_ - position_) return false;
    std::memmove(destination, data_ + position_, static_cast<std::size_t>(count));
    position_ += count;
    return true;
  }
  void WriteFew(const std::uint8_t* bytes, std::int32_t count) {
    // Everything is read before the byte store, which the compiler must assume may change it.
    const std::int32_t position = position_, length = length_;
    if (position <= length && count <= capacity_ - position) [[likely]] {
      std::memmove(data_ + position, bytes, static_cast<std::size_t>(count));
      position_ = position + count;
      if (position + count > length) length_ = position + count;
      return;
    }
    Write(std::span<const std::uint8_t>(bytes, static_cast<std::size_t>(count)));
  }

  // Drops the storage; every later operation raises InvalidOperationException.
  void Close();
  bool IsOpen() const { return static_cast<bool>(buffer_); }

 private:
  void CheckOpen() const;
  void Adopt(std::shared_ptr<platform::Bytes> buffer);

  std::shared_ptr<platform::Bytes> buffer_;
  std::uint8_t* data_ = nullptr;  // buffer_'s bytes and length, cached for the fast paths
  std::int32_t capacity_ = 0;
  std::int32_t length_ = 0;
  std::int32_t position_ = 0;
  bool expandable_ = true;
};

}  // namespace kova
