// Where each archive entry goes inside the folder Zip::UnZip and FileUtils unpack into, and the
// copy of one entry. Names read a backslash as "/" (a folder's leading one is dropped). Absolute
// names, drives ("C:"), ".." steps out of the folder and symbolic links are refused with an
// IOException naming the entry; path components of the joined, normal path are compared.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/codec/zip_reader.h"
#include "platform/files.h"

namespace kova::detail {

struct UnzipPlace {
  std::filesystem::path path;
  bool isFolder = false;
};

class UnzipTarget {
 public:
  static constexpr std::size_t kWriteBytes = 64 * 1024;

  // `folder` made absolute and normal; it is created when missing.
  explicit UnzipTarget(const std::string& folder);

  // The place of `entry` inside the folder (the folder itself for a folder entry naming it).
  UnzipPlace Resolve(const platform::ZipEntry& entry) const;
  // Every entry's place, in archive order, all checked before anything is written.
  std::vector<UnzipPlace> ResolveAll(const platform::ZipReader& reader) const;
  // Creates a folder entry's folder, or a file entry's parent folder and the file, replacing an
  // existing one atomically; the data is copied in blocks of `blockSize` bytes and reaches the
  // file in writes of up to kWriteBytes; `flush` says whether the file reaches the disk before
  // Unpack returns (see platform/files.h). A folder on the way that is a link leading out of the
  // folder (one that was there before) is refused too; a folder already checked by this target
  // is not checked again (the unpacking makes no links: link entries are refused).
  void Unpack(platform::ZipReader& reader, const platform::ZipEntry& entry, const UnzipPlace& place,
              std::size_t blockSize, platform::Flush flush = platform::Flush::Now) const;

 private:
  void EnsureInside(const platform::ZipEntry& entry, const std::filesystem::path& folder) const;
  // Creates `folder` when missing and checks it leads nowhere outside, unless it was the last
  // folder made ready.
  void PrepareFolder(const platform::ZipEntry& entry, const std::filesystem::path& folder) const;

  std::filesystem::path folder_;
  std::filesystem::path real_;  // folder_ with its links resolved
  mutable std::filesystem::path ready_;  // the last folder created and checked
};

}  // namespace kova::detail
