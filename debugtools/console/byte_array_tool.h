// ByteArrayTool: the growing byte buffer the JPEG encoder writes its file into. One writer;
// GetAllBytes hands back a copy, so the buffer may keep growing afterwards.
#pragma once

#include <cstdint>
#include <vector>

namespace kova::Assets::Script::Module::DebugConsole {

class ByteArrayTool {
 public:
  void WriteByte(std::uint8_t value) { bytes_.push_back(value); }
  std::vector<std::uint8_t> GetAllBytes() const { return bytes_; }
  // Room for `count` bytes before the buffer grows again.
  void Reserve(std::size_t count) { bytes_.reserve(count); }

 private:
  std::vector<std::uint8_t> bytes_;
};

}  // namespace kova::Assets::Script::Module::DebugConsole
