/*
 * Reads zip archives through minizip. The constructor walks the directory once and notes for each
 * entry its details and its place, so that Stream can later jump straight to it. Read is Stream
 * with a sink that gathers the blocks. Everything goes through one minizip handle with a single
 * current entry, so reads of one reader must not overlap, and a sink must not start another read
 * on it.
 */
#include "platform/codec/zip_reader.h"

#include <fmt/format.h>
#include <minizip/unzip.h>

#include <algorithm>

#include "platform/core/exception.h"

namespace kova::platform {
namespace {

constexpr std::uint16_t kEncryptedFlag = 1;
constexpr unsigned kMadeOnUnix = 3;  // the high byte of "version made by"
constexpr std::uint32_t kFileTypeMask = 0170000;
constexpr std::uint32_t kSymlinkType = 0120000;

// Unix archivers keep the file mode in the high 16 bits of the external attributes.
bool IsSymlink(const unz_file_info64& info) {
  // The mode is only looked at when the archive was made on Unix, as the upper bits mean something
  // else otherwise. A mode of 0120777 masks to 0120000, a link; a plain file's 0100644 masks to
  // 0100000.
  return (info.version >> 8) == kMadeOnUnix && ((info.external_fa >> 16) & kFileTypeMask) == kSymlinkType;
}

// Closes the entry opened for reading however the read leaves; the CRC result is taken by
// Finish() when the whole entry was read.
class OpenEntry {
 public:
  OpenEntry(unzFile file, const std::filesystem::path& archive, const ZipEntry& entry)
      : file_(file), archive_(archive), entry_(entry) {
    if (const int rc = unzOpenCurrentFile(file_); rc != UNZ_OK) Fail(fmt::format("cannot be opened (error {})", rc));
    open_ = true;
  }
  ~OpenEntry() {
    if (open_) unzCloseCurrentFile(file_);
  }
  OpenEntry(const OpenEntry&) = delete;
  OpenEntry& operator=(const OpenEntry&) = delete;

  // Bytes read into `buffer`, 0 at the end of the entry.
  std::size_t ReadSome(std::uint8_t* buffer, std::size_t size) {
    const int n = unzReadCurrentFile(file_, buffer, static_cast<unsigned>(size));
    if (n < 0) Fail(fmt::format("does not inflate (error {})", n));
    return static_cast<std::size_t>(n);
  }
  void Finish() {
    // Cleared before closing, because Fail throws and the destructor would otherwise close the
    // entry a second time.
    open_ = false;
    if (unzCloseCurrentFile(file_) == UNZ_CRCERROR) Fail("fails its CRC check");
  }
  [[noreturn]] void Fail(std::string_view what) const {
    throw DecodingException(fmt::format("Zip entry {} in {} {}", entry_.name, archive_.string(), what));
  }

 private:
  unzFile file_;
  const std::filesystem::path& archive_;
  const ZipEntry& entry_;
  bool open_ = false;
};

}  // namespace

ZipReader::ZipReader(const std::filesystem::path& file) : path_(file) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) {
    throw IOException(fmt::format("Zip archive {} does not exist", file.string()));
  }
  handle_ = unzOpen64(file.c_str());
  if (handle_ == nullptr) throw DecodingException(fmt::format("{} is not a readable zip archive", file.string()));
  try {
    int rc = unzGoToFirstFile(handle_);
    while (rc == UNZ_OK) {
      unz_file_info64 info{};
      // Leaving the loop here keeps rc at UNZ_OK, which is not the end-of-list code, so the test
      // after the loop reports a damaged directory.
      if (unzGetCurrentFileInfo64(handle_, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) break;
      // The first call only learned the name's length; the second fills a buffer of just that
      // size. minizip adds a closing zero only when there is room to spare, so none ends up in the
      // name.
      std::string name(info.size_filename, '\0');
      unzGetCurrentFileInfo64(handle_, &info, name.data(), static_cast<uLong>(name.size()), nullptr, 0, nullptr, 0);
      unz64_file_pos position{};
      unzGetFilePos64(handle_, &position);
      const bool folder = !name.empty() && name.back() == '/';
      if ((info.flag & kEncryptedFlag) != 0) {
        throw DecodingException(fmt::format("Zip entry {} in {} is encrypted", name, file.string()));
      }
      // The two lists grow together, so an entry's index is its place in both. Stream depends on
      // this to find the position.
      entries_.push_back(
          ZipEntry{entries_.size(), std::move(name), info.uncompressed_size, info.compressed_size, folder, IsSymlink(info)});
      positions_.push_back(Position{position.pos_in_zip_directory, position.num_of_file});
      rc = unzGoToNextFile(handle_);
    }
    if (rc != UNZ_END_OF_LIST_OF_FILE) {
      throw DecodingException(fmt::format("{} has a damaged directory (error {})", file.string(), rc));
    }
  } catch (...) {
    // The destructor does not run for an object whose constructor throws, so the handle must be
    // closed here.
    unzClose(handle_);
    throw;
  }
}

ZipReader::~ZipReader() { unzClose(handle_); }

const ZipEntry* ZipReader::Find(std::string_view name) const {
  // A linear search in directory order: with repeated names the first one wins. The pointer leads
  // into the reader's own list and is valid no longer than the reader.
  auto it = std::find_if(entries_.begin(), entries_.end(), [&](const ZipEntry& e) { return e.name == name; });
  return it != entries_.end() ? &*it : nullptr;
}

std::vector<std::uint8_t> ZipReader::Read(const ZipEntry& entry) {
  std::vector<std::uint8_t> bytes;
  // The declared size is only a hint: a damaged header must not make us reserve gigabytes.
  bytes.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(entry.size, 1u << 26)));
  Stream(entry, [&](std::span<const std::uint8_t> block) { bytes.insert(bytes.end(), block.begin(), block.end()); },
         64 * 1024);
  return bytes;
}

void ZipReader::Stream(const ZipEntry& entry, const std::function<void(std::span<const std::uint8_t>)>& sink,
                       std::size_t blockSize) {
  // An entry is a plain value that could come from another reader. Index and name must both match
  // before the index is used to pick a position.
  if (entry.index >= entries_.size() || entries_[entry.index].name != entry.name) {
    throw ArgumentException(fmt::format("Zip entry {} is not an entry of {}", entry.name, path_.string()), "entry");
  }
  if (blockSize == 0) throw ArgumentOutOfRangeException("The block size must be positive", "blockSize");
  unz64_file_pos position{positions_[entry.index].directoryOffset, positions_[entry.index].fileNumber};
  if (unzGoToFilePos64(handle_, &position) != UNZ_OK) {
    throw DecodingException(fmt::format("Zip entry {} in {} cannot be found", entry.name, path_.string()));
  }
  OpenEntry open(handle_, path_, entries_[entry.index]);
  // The cap of 1 MiB bounds the buffer whatever the caller asks for, and keeps the size within the
  // unsigned that ReadSome casts to.
  std::vector<std::uint8_t> block(std::min<std::size_t>(blockSize, 1u << 20));
  std::uint64_t total = 0;
  while (const std::size_t n = open.ReadSome(block.data(), block.size())) {
    total += n;
    // Tested before the sink runs, so the sink is never given more than the declared size. For
    // 100000 bytes in blocks of 65536 the sink gets 65536, then 34464, and the next read returns
    // 0.
    if (total > entry.size) open.Fail("holds more bytes than its header says");
    sink(std::span<const std::uint8_t>(block.data(), n));
  }
  if (total != entry.size) open.Fail("ends before its declared size");
  // The checksum is known only now, after the sink has had all the data. A sink that stores blocks
  // as they come must therefore treat them as unfinished until Stream returns without throwing.
  open.Finish();
}

}  // namespace kova::platform
