/*
 * Reads a script's bytes from disk: with root "." the name "A/B" opens "./A/B.lua", and since
 * ReadFile asks the virtual FindFileError for the path, overriding that also moves the reads.
 */
#include "platform/lua/script_reader.h"

#include <fstream>
#include <iterator>

namespace kova::platform {

std::optional<std::vector<std::uint8_t>> LuaScriptReader::ReadFile(const std::string& name) {
  std::ifstream file(FindFileError(name), std::ios::binary);
  if (!file) return std::nullopt;
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::string LuaScriptReader::FindFileError(const std::string& name) { return root_ + "/" + name + ".lua"; }

}  // namespace kova::platform
