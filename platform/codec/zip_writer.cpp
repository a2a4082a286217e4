/*
 * Builds an archive one whole entry at a time. The public Add calls reduce their input to a name,
 * a byte span and a kind, and Add does the writing for all of them. They share handle_, which the
 * constructor opens and Close sets to null, so a null handle_ is the mark of a closed archive.
 */
#include "platform/codec/zip_writer.h"

#include <fmt/format.h>
#include <minizip/zip.h>

#include <algorithm>
#include <string>

#include "platform/core/exception.h"

namespace kova::platform {
namespace {

constexpr uLong kUtf8NamesFlag = 1u << 11;
constexpr uLong kDosFolderAttribute = 0x10;
// Octal 0120777 is the symbolic-link type 0120000 plus the permissions 0777.
constexpr uLong kUnixSymlinkAttribute = 0120777ul << 16;  // file type and mode in the high 16 bits
constexpr uLong kMadeOnUnix = (3u << 8) | 20u;            // "version made by": Unix, zip 2.0
constexpr std::size_t kWriteBlock = 1u << 20;

}  // namespace

ZipWriter::ZipWriter(const std::filesystem::path& file) : path_(file) {
  handle_ = zipOpen64(file.c_str(), APPEND_STATUS_CREATE);
  if (handle_ == nullptr) throw IOException(fmt::format("Zip archive {} cannot be created", file.string()));
}

ZipWriter::~ZipWriter() {
  // The result is dropped because an exception leaving a destructor would end the program.
  if (handle_ != nullptr) zipClose(handle_, nullptr);
}

void ZipWriter::AddFolder(std::string_view name) {
  std::string folder(name);
  // The empty test must come first, since back() on an empty string is undefined. "maps" becomes
  // "maps/", while "maps/" stays as it is.
  if (folder.empty() || folder.back() != '/') folder += '/';
  Add(folder, {}, false, Kind::Folder);
}

void ZipWriter::AddFile(std::string_view name, std::span<const std::uint8_t> data, bool compress) {
  Add(name, data, compress, Kind::File);
}

void ZipWriter::AddFile(std::string_view name, std::string_view text, bool compress) {
  Add(name, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), compress,
      Kind::File);
}

void ZipWriter::AddSymlink(std::string_view name, std::string_view target) {
  Add(name, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(target.data()), target.size()), false,
      Kind::Symlink);
}

void ZipWriter::Add(std::string_view name, std::span<const std::uint8_t> data, bool compress, Kind kind) {
  if (handle_ == nullptr) throw InvalidOperationException(fmt::format("Zip archive {} is closed", path_.string()));
  if (name.empty()) throw ArgumentException("A zip entry needs a name", "name");
  zip_fileinfo info{};
  info.tmz_date.tm_year = 1980;  // the earliest time a zip can hold, for reproducible archives
  info.tmz_date.tm_mday = 1;
  info.external_fa = kind == Kind::Folder ? kDosFolderAttribute : kind == Kind::Symlink ? kUnixSymlinkAttribute : 0;
  // Readers take the high 16 attribute bits as a Unix mode only when the entry says it was made on
  // Unix, so a link needs both values.
  const uLong madeBy = kind == Kind::Symlink ? kMadeOnUnix : 0;
  // minizip wants a null-terminated name, which a string_view does not promise.
  const std::string entryName(name);
  // Sizes from 0xFFFFFFFF up do not fit the plain 32-bit size fields, where that value itself
  // marks a zip64 entry.
  const int zip64 = data.size() >= 0xFFFFFFFFu ? 1 : 0;
  // Negative window bits ask for raw deflate data without a zlib header, as zip entries hold it.
  int rc = zipOpenNewFileInZip4_64(handle_, entryName.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                   compress ? Z_DEFLATED : 0, Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL,
                                   Z_DEFAULT_STRATEGY, nullptr, 0, madeBy, kUtf8NamesFlag, zip64);
  // The write call takes a 32-bit length, so data goes in pieces: 2.5 MiB is written as 1, 1 and
  // 0.5 MiB. Empty data skips the loop and leaves an entry of size zero.
  for (std::size_t done = 0; rc == ZIP_OK && done < data.size();) {
    const std::size_t piece = std::min(kWriteBlock, data.size() - done);
    rc = zipWriteInFileInZip(handle_, data.data() + done, static_cast<unsigned>(piece));
    done += piece;
  }
  // Runs after a failed write too, so that the entry does not stay open.
  const int closed = zipCloseFileInZip(handle_);
  if (rc != ZIP_OK || closed != ZIP_OK) {
    throw IOException(fmt::format("Zip entry {} could not be written to {}", entryName, path_.string()));
  }
}

void ZipWriter::Close() {
  if (handle_ == nullptr) return;
  const int rc = zipClose(handle_, nullptr);
  // Cleared before the throw: zipClose has released the handle even when it reports an error, and
  // the destructor must not close it again.
  handle_ = nullptr;
  if (rc != ZIP_OK) throw IOException(fmt::format("Zip archive {} could not be finished", path_.string()));
}

}  // namespace kova::platform
