// A folder of the fuzz run's own, made once per process and removed at its end, for targets
// whose parsers read files (bundles, archives).
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/testing/temp_folder.h"

namespace kova::fuzz {

inline const std::filesystem::path& Scratch() {
  static platform::testing::TempFolder folder;
  static const std::filesystem::path path = folder.Path();
  return path;
}

// Writes the input to `name` in the scratch folder and answers its path.
inline std::filesystem::path InputFile(const std::string& name, const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path file = Scratch() / name;
  std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                 static_cast<std::streamsize>(size));
  return file;
}

}  // namespace kova::fuzz
