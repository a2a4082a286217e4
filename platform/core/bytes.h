// Bytes: a fixed-length byte array shared by reference, the platform's counterpart of a plain
// byte array. A byte buffer made over one, its caller and the scripts all see the same bytes;
// the length never changes after creation. Indexes are zero-based.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kova::platform {

class Bytes {
 public:
  Bytes() = default;
  explicit Bytes(std::size_t length) : data_(length) {}
  explicit Bytes(std::vector<std::uint8_t> data) : data_(std::move(data)) {}

  // `length` zero bytes; a negative length raises ArgumentOutOfRangeException.
  static std::shared_ptr<Bytes> New(std::int32_t length);
  // The bytes of a text as they are (no decoding).
  static std::shared_ptr<Bytes> FromString(std::string_view text);

  std::int32_t Length() const { return static_cast<std::int32_t>(data_.size()); }
  // IndexOutOfRangeException outside 0..Length-1.
  std::uint8_t Get(std::int32_t index) const;
  void Set(std::int32_t index, std::uint8_t value);
  // The bytes as a text, as they are.
  std::string ToString() const { return std::string(data_.begin(), data_.end()); }

  std::uint8_t* data() { return data_.data(); }
  const std::uint8_t* data() const { return data_.data(); }
  std::size_t size() const { return data_.size(); }
  std::span<std::uint8_t> Span() { return data_; }
  std::span<const std::uint8_t> Span() const { return data_; }
  operator std::span<const std::uint8_t>() const { return data_; }

 private:
  std::vector<std::uint8_t> data_;
};

}  // namespace kova::platform
