// A text asset: the bytes of a text file (scripts and JSON among them) kept as an engine object.
// Made by Resources::Load and the bundle loader (Object::Create<TextAsset>(name, bytes)).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/object.h"

namespace kova::platform {

class TextAsset : public Object {
 public:
  TextAsset(std::string name, std::vector<std::uint8_t> bytes) : Object(std::move(name)), bytes_(std::move(bytes)) {}

  const std::vector<std::uint8_t>& bytes() const { return bytes_; }
  // The bytes as UTF-8 text, without a leading byte-order mark; the bytes are not checked.
  std::string text() const;

 private:
  std::vector<std::uint8_t> bytes_;
};

}  // namespace kova::platform
