/*
 * Reads whole files into memory and replaces files by way of a temporary one. Both public reads go
 * through one bounded loop over a descriptor that closes itself on every exit, including a throw.
 * The writer's open descriptor doubles as its state: while it is open, the destructor closes it
 * and removes the temporary file, and once Commit has given it up, Commit does its own clean-up.
 * System call failures that are reported become IOException, while a use after Commit raises
 * InvalidOperationException.
 */
#include "platform/files.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

#include "platform/core/exception.h"
#include "platform/core/limits.h"

namespace kova::platform {
namespace {

// The error code is a parameter, so a caller can pass a saved errno or a fixed code such as
// EISDIR.
[[noreturn]] void Fail(std::string_view what, const std::string& path, int error) {
  throw IOException(fmt::format("{} {}: {}", what, path, std::strerror(error)));
}

// Owns a file descriptor.
class Descriptor {
 public:
  // A negative descriptor from a failed open is accepted; callers test Get() and the destructor
  // then closes nothing.
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  // A copy would close the same number twice, and by then the number may belong to another file.
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;

  int Get() const { return fd_; }

 private:
  int fd_;
};

// "/data/a.txt" gives "/data", "/a.txt" gives "/" and a bare "a.txt" gives ".".
std::string FolderOf(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Reads the whole file, at most `limit` bytes (0: no limit); `settings` files must be regular.
std::string ReadFileBounded(const std::string& path, std::uint64_t limit, bool settings) {
  // Without O_NONBLOCK, opening a pipe that has no writer would hang here, before the type check
  // below could refuse it.
  Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | (settings ? O_NONBLOCK : 0)));
  if (file.Get() < 0) Fail("cannot read", path, errno);
  struct stat info {};
  if (::fstat(file.Get(), &info) != 0) Fail("cannot read", path, errno);
  // Opening a folder read-only succeeds, so it has to be turned away here.
  if (S_ISDIR(info.st_mode)) Fail("cannot read", path, EISDIR);
  if (settings && !S_ISREG(info.st_mode)) {
    throw IOException(fmt::format("cannot read {}: not a regular file", path));
  }
  const auto tooLarge = [&] {
    throw IOException(fmt::format("cannot read {}: larger than the limit of {} bytes (settings-file-bytes)", path, limit));
  };
  if (limit != 0 && static_cast<std::uint64_t>(info.st_size) > limit) tooLarge();
  std::string bytes;
  char buffer[64 * 1024];
  for (;;) {
    // The size from fstat is only a first check; this one catches growth. With a limit of 100, a
    // file measured at 80 that then delivers 150 bytes passes fstat and is refused here before the
    // next read.
    if (limit != 0 && bytes.size() > limit) tooLarge();
    ssize_t n = ::read(file.Get(), buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail("cannot read", path, errno);
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  if (limit != 0 && bytes.size() > limit) tooLarge();
  return bytes;
}

}  // namespace

std::string ReadWholeFile(const std::string& path) { return ReadFileBounded(path, 0, false); }

std::string ReadSettingsFile(const std::string& path) {
  return ReadFileBounded(path, Limits().settingsFileBytes, true);
}

void CreateFolders(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) throw IOException(fmt::format("cannot create the folder {}: {}", folder.string(), error.message()));
}

AtomicFileWriter::AtomicFileWriter(std::string path) : path_(std::move(path)) {
  std::string pattern = path_ + ".tmp-XXXXXX";
  // mkostemp writes the chosen name over the six X characters, so the pattern holds the real path
  // afterwards.
  fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd_ < 0) Fail("cannot create", pattern, errno);
  temp_ = std::move(pattern);
  // mkostemp makes the file private; the target gets the usual mode of a data file.
  ::fchmod(fd_, 0644);
}

AtomicFileWriter::~AtomicFileWriter() {
  if (fd_ >= 0) {
    ::close(fd_);
    ::unlink(temp_.c_str());
  }
}

void AtomicFileWriter::Write(std::span<const std::uint8_t> bytes) {
  Write(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

void AtomicFileWriter::Write(std::string_view bytes) {
  if (fd_ < 0) throw InvalidOperationException(fmt::format("The file {} was already committed", path_));
  // A write may take only part of the data: of 10 bytes it may accept 6, and the next round offers
  // the remaining 4. An interrupted call is simply repeated.
  while (!bytes.empty()) {
    ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail("cannot write", temp_, errno);
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

void AtomicFileWriter::Commit(Flush flush) {
  if (fd_ < 0) throw InvalidOperationException(fmt::format("The file {} was already committed", path_));
  // The content must be on the disk before the rename, or a crash could leave the new name on
  // incomplete data. A failure here leaves the descriptor open, so the destructor still removes
  // the temporary file.
  if (flush == Flush::Now && ::fsync(fd_) != 0) Fail("cannot flush", temp_, errno);
  const int fd = fd_;
  // Cleared before the close, so the destructor cannot close the number again even when close
  // reports an error.
  fd_ = -1;
  const int closed = ::close(fd) == 0 ? 0 : errno;
  // Renaming over an existing file makes ext4 write the new data out at once (its guard for
  // programs that never flush); the unflushed road removes the old file first, so the target is
  // missing for a moment instead.
  if (closed == 0 && flush == Flush::Later) ::unlink(path_.c_str());
  if (closed != 0 || ::rename(temp_.c_str(), path_.c_str()) != 0) {
    // Saved first, because the unlink below may overwrite errno.
    const int error = closed != 0 ? closed : errno;
    ::unlink(temp_.c_str());
    Fail(closed != 0 ? "cannot close" : "cannot replace", closed != 0 ? temp_ : path_, error);
  }
  if (flush == Flush::Later) return;
  // The rename reaches the disk with the folder's entry; a failure here loses nothing that
  // was on the disk before, so it is not reported.
  Descriptor folder(::open(FolderOf(path_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.Get() >= 0) ::fsync(folder.Get());
}

void ReplaceFileAtomically(const std::string& path, std::string_view bytes) {
  AtomicFileWriter writer(path);
  writer.Write(bytes);
  writer.Commit();
}

void FlushFileSystem(const std::filesystem::path& folder) {
  Descriptor handle(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (handle.Get() < 0) Fail("cannot open", folder.string(), errno);
  if (::syncfs(handle.Get()) != 0) Fail("cannot flush", folder.string(), errno);
}

int RemoveLeftoverTemporaryFiles(const std::filesystem::path& folder) {
  constexpr std::string_view kMark = ".tmp-";
  std::error_code error;
  int removed = 0;
  // An error while opening the folder ends the loop before its first round, so a missing folder
  // returns 0.
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    const std::size_t mark = name.rfind(kMark);
    // The last mark must be followed by exactly six characters: "prefs.tmp-Ab12Cd" has the mark at
    // 5 and a length of 5 + 5 + 6 = 16.
    if (mark == std::string::npos || name.size() != mark + kMark.size() + 6 || !it->is_regular_file(error)) continue;
    // A separate error code keeps one failed removal from ending the walk.
    std::error_code removing;
    if (std::filesystem::remove(it->path(), removing)) ++removed;
  }
  return removed;
}

}  // namespace kova::platform
