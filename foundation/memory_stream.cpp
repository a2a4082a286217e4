/*
 * Keeps a content length and a position over a shared byte array whose raw pointer and size are
 * cached. Adopt is the one place that swaps the array, so the cache and the owner change together.
 * Write checks the end, replaces the storage if needed, fills a gap and then copies; the header's
 * inline WriteFew falls back to it when its quick case does not apply.
 */
#include "foundation/memory_stream.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "platform/core/exception.h"

namespace kova {
namespace {

// Held in 64 bits so that sums and doublings compared with it cannot overflow.
constexpr std::int64_t kMaxLength = std::numeric_limits<std::int32_t>::max();

}  // namespace

MemoryStream::MemoryStream() { Adopt(std::make_shared<platform::Bytes>()); }

MemoryStream::MemoryStream(std::shared_ptr<platform::Bytes> buffer) : expandable_(false) {
  if (!buffer) throw platform::ArgumentNullException("A byte buffer needs an array", "buffer");
  // Checked before Adopt, which keeps the capacity in 32 bits.
  if (buffer->size() > static_cast<std::size_t>(kMaxLength)) {
    throw platform::ArgumentOutOfRangeException("The array is longer than a buffer can hold", "buffer");
  }
  Adopt(std::move(buffer));
  length_ = capacity_;
}

void MemoryStream::Adopt(std::shared_ptr<platform::Bytes> buffer) {
  buffer_ = std::move(buffer);
  data_ = buffer_ ? buffer_->data() : nullptr;
  capacity_ = buffer_ ? buffer_->Length() : 0;
}

void MemoryStream::CheckOpen() const {
  if (!buffer_) throw platform::InvalidOperationException("The byte buffer has been cleared");
}

std::int32_t MemoryStream::Length() const {
  CheckOpen();
  return length_;
}

std::int32_t MemoryStream::Position() const {
  CheckOpen();
  return position_;
}

// A position past the content is accepted: Read then returns 0, and Write fills the gap.
void MemoryStream::SetPosition(std::int64_t position) {
  CheckOpen();
  if (position < 0) throw platform::ArgumentOutOfRangeException("The position cannot be negative", "value");
  if (position > kMaxLength) throw platform::ArgumentOutOfRangeException("The position is too large", "value");
  position_ = static_cast<std::int32_t>(position);
}

const std::shared_ptr<platform::Bytes>& MemoryStream::GetBuffer() const {
  CheckOpen();
  return buffer_;
}

std::vector<std::uint8_t> MemoryStream::ToArray() const {
  CheckOpen();
  return std::vector<std::uint8_t>(data_, data_ + length_);
}

std::int32_t MemoryStream::Read(std::uint8_t* destination, std::int32_t count) {
  CheckOpen();
  // Negative when the position lies past the content, hence the test for n <= 0.
  const std::int32_t n = std::min(count, length_ - position_);
  if (n <= 0) return 0;
  std::memmove(destination, data_ + position_, static_cast<std::size_t>(n));
  position_ += n;
  return n;
}

void MemoryStream::Write(std::span<const std::uint8_t> bytes) {
  CheckOpen();
  const std::int64_t end = static_cast<std::int64_t>(position_) + static_cast<std::int64_t>(bytes.size());
  if (end > kMaxLength) throw platform::IOException("A byte buffer cannot grow past 2 GiB");
  const std::int64_t capacity = capacity_;
  if (end > capacity) {
    if (!expandable_) throw platform::NotSupportedException("Memory stream is not expandable.");
    // From capacity 256, a write ending at 300 gives 512, and one ending at 2000 gives 2000; the
    // outer min caps doubling at the limit.
    const std::int64_t grown = std::min(kMaxLength, std::max({end, std::int64_t{256}, capacity * 2}));
    auto next = std::make_shared<platform::Bytes>(static_cast<std::size_t>(grown));
    if (length_ > 0) std::memcpy(next->data(), data_, static_cast<std::size_t>(length_));
    Adopt(std::move(next));
  }
  // Even an empty write gets here: with length 4 and position 10, bytes 4 to 9 become zero and the
  // length 10.
  if (position_ > length_) std::memset(data_ + length_, 0, static_cast<std::size_t>(position_ - length_));
  if (!bytes.empty()) std::memmove(data_ + position_, bytes.data(), bytes.size());
  position_ = static_cast<std::int32_t>(end);
  length_ = std::max(length_, position_);
}

void MemoryStream::Close() {
  // With the capacity at 0, a WriteFew of one or more bytes goes to Write, where CheckOpen raises.
  Adopt(nullptr);
  length_ = 0;
  position_ = 0;
}

}  // namespace kova
