/*
 * Holds the checked side of the byte array: creation from a signed length or a text, and access
 * that raises an exception instead of touching memory outside the array.
 */
#include "platform/core/bytes.h"

#include <fmt/format.h>

#include "platform/core/exception.h"

namespace kova::platform {

std::shared_ptr<Bytes> Bytes::New(std::int32_t length) {
  // Tested before the cast, which would turn -1 into an enormous size.
  if (length < 0) throw ArgumentOutOfRangeException("A byte array cannot have a negative length", "length");
  return std::make_shared<Bytes>(static_cast<std::size_t>(length));
}

std::shared_ptr<Bytes> Bytes::FromString(std::string_view text) {
  return std::make_shared<Bytes>(std::vector<std::uint8_t>(text.begin(), text.end()));
}

std::uint8_t Bytes::Get(std::int32_t index) const {
  // With length 4, indexes 0 to 3 pass, while -1 and 4 raise.
  if (index < 0 || static_cast<std::size_t>(index) >= data_.size()) {
    throw IndexOutOfRangeException(fmt::format("Index {} is outside a byte array of length {}", index, data_.size()));
  }
  return data_[static_cast<std::size_t>(index)];
}

void Bytes::Set(std::int32_t index, std::uint8_t value) {
  if (index < 0 || static_cast<std::size_t>(index) >= data_.size()) {
    throw IndexOutOfRangeException(fmt::format("Index {} is outside a byte array of length {}", index, data_.size()));
  }
  data_[static_cast<std::size_t>(index)] = value;
}

}  // namespace kova::platform
