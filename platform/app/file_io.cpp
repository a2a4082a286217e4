/*
 * Reads whole files and replaces files through a temporary one, turning failed system calls into
 * IOException. Descriptor closes the file when Fail throws. The replace depends on its order:
 * write, flush, close, rename, then flush the folder.
 */
#include "platform/app/file_io.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

#include "platform/core/exception.h"

namespace kova::platform::detail {
namespace {

// The error is passed in by value because later calls may overwrite errno.
[[noreturn]] void Fail(std::string_view what, const std::string& path, int error) {
  throw IOException(fmt::format("{} {}: {}", what, path, std::strerror(error)));
}

// Owns a file descriptor.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;

  int Get() const { return fd_; }
  // Closes now, answering the close's error (0 on success).
  int Close() {
    int result = ::close(fd_) == 0 ? 0 : errno;
    // Stops the destructor from closing the number again, when the system may already have given
    // it to another file.
    fd_ = -1;
    return result;
  }

 private:
  int fd_;
};

// write may accept fewer bytes than asked, so the written prefix is dropped and the rest retried;
// empty input writes nothing.
void WriteAll(int fd, std::string_view bytes, const std::string& path) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail("cannot write", path, errno);
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

// "/x/a.txt" gives "/x", "/a.txt" gives "/" and "a.txt" gives ".".
std::string FolderOf(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

std::string ReadWholeFile(const std::string& path) {
  Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.Get() < 0) Fail("cannot read", path, errno);
  struct stat info {};
  if (::fstat(file.Get(), &info) != 0) Fail("cannot read", path, errno);
  // Opening a folder for reading succeeds, so it is turned away here with a clear reason.
  if (S_ISDIR(info.st_mode)) Fail("cannot read", path, EISDIR);
  std::string bytes;
  char buffer[64 * 1024];
  // Reads until end of file instead of relying on the reported size, so a file that grows
  // meanwhile is still read to its end.
  for (;;) {
    ssize_t n = ::read(file.Get(), buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail("cannot read", path, errno);
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  return bytes;
}

void ReplaceFileAtomically(const std::string& path, std::string_view bytes) {
  // The temporary file sits in the target's folder because rename cannot cross file systems.
  const std::string temp = path + ".tmp";
  Descriptor file(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
  if (file.Get() < 0) Fail("cannot create", temp, errno);
  try {
    WriteAll(file.Get(), bytes, temp);
    // Flushed before the rename; otherwise a power loss could leave the new name on incomplete
    // data.
    if (::fsync(file.Get()) != 0) Fail("cannot flush", temp, errno);
    // Closed explicitly because close can report a late write error, which the destructor would
    // ignore.
    if (int error = file.Close(); error != 0) Fail("cannot close", temp, error);
    if (::rename(temp.c_str(), path.c_str()) != 0) Fail("cannot replace", path, errno);
  } catch (...) {
    ::unlink(temp.c_str());
    throw;
  }
  // The rename reaches the disk with the folder's entry; a failure here loses nothing that
  // was on the disk before, so it is not reported.
  Descriptor folder(::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.Get() >= 0) ::fsync(folder.Get());
}

}  // namespace kova::platform::detail
