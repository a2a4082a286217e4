// Writes zip archives through minizip: for the bundle packer and for tests that need a real
// archive. Entries are written in call order with UTF-8 names and a fixed time stamp, so
// the same input gives the same bytes. Names are stored as given (no checks beyond being
// non-empty). Close() reports failures; the destructor closes quietly.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

#include "platform/core/exception.h"

namespace kova::platform {

class ZipWriter {
 public:
  // Creates or replaces the file; IOException when it cannot be created.
  explicit ZipWriter(const std::filesystem::path& file);
  ~ZipWriter();
  ZipWriter(const ZipWriter&) = delete;
  ZipWriter& operator=(const ZipWriter&) = delete;

  // A folder entry; "/" is appended when missing.
  void AddFolder(std::string_view name);
  // A file entry, deflated at the default level, or stored as it is with `compress` false.
  void AddFile(std::string_view name, std::span<const std::uint8_t> data, bool compress = true);
  void AddFile(std::string_view name, std::string_view text, bool compress = true);
  // A symbolic-link entry as Unix archivers write one: its data is the link's target.
  void AddSymlink(std::string_view name, std::string_view target);
  // Writes the central directory; IOException on failure. Adding after Close raises
  // InvalidOperationException.
  void Close();

 private:
  enum class Kind { File, Folder, Symlink };
  void Add(std::string_view name, std::span<const std::uint8_t> data, bool compress, Kind kind);

  std::filesystem::path path_;
  void* handle_ = nullptr;  // zipFile; null once closed
};

}  // namespace kova::platform
