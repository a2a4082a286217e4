// Reads zip archives (asset bundles, diff packages) through minizip: the entries in archive
// order, an entry whole or streamed in blocks. A damaged archive or entry raises
// DecodingException. Names are given as stored: a caller that writes files from them must
// keep them inside its folder. One thread at a time per reader.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/exception.h"

namespace kova::platform {

struct ZipEntry {
  std::size_t index = 0;            // position in the archive
  std::string name;                 // "/"-separated; a folder's ends in "/"
  std::uint64_t size = 0;           // uncompressed
  std::uint64_t compressedSize = 0;
  bool isFolder = false;
  bool isSymlink = false;           // made on a Unix system with the symbolic-link file type
};

class ZipReader {
 public:
  // IOException when the file cannot be opened; DecodingException when it is no zip archive.
  explicit ZipReader(const std::filesystem::path& file);
  ~ZipReader();
  ZipReader(const ZipReader&) = delete;
  ZipReader& operator=(const ZipReader&) = delete;

  const std::vector<ZipEntry>& Entries() const { return entries_; }
  // The first entry of exactly that name, or null.
  const ZipEntry* Find(std::string_view name) const;

  // The entry's bytes; DecodingException when they do not inflate or fail their CRC check.
  std::vector<std::uint8_t> Read(const ZipEntry& entry);
  // Hands the entry's bytes to `sink` in consecutive blocks of at most `blockSize` bytes.
  // Damage raises DecodingException; blocks handed over before it stay handed over, and the
  // CRC check runs after the last block.
  void Stream(const ZipEntry& entry, const std::function<void(std::span<const std::uint8_t>)>& sink,
              std::size_t blockSize = 2048);

 private:
  struct Position {
    std::uint64_t directoryOffset;
    std::uint64_t fileNumber;
  };

  std::filesystem::path path_;
  void* handle_ = nullptr;  // unzFile
  std::vector<ZipEntry> entries_;
  std::vector<Position> positions_;
};

}  // namespace kova::platform
