/*
 * Lowers the process's file size limit for an object's lifetime and restores limit and signal
 * handler afterwards, and lists a folder for checks on what a failed write left.
 */
#include "platform/testing/file_size_limit.h"

#include <csignal>
#include <sys/resource.h>

#include <algorithm>
#include <string>

namespace kova::platform::testing {

FileSizeLimit::FileSizeLimit(std::uint64_t bytes) {
  // Without this the failing write would end the process with SIGXFSZ instead of failing.
  previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limit{};
  ::getrlimit(RLIMIT_FSIZE, &limit);
  previousSoft_ = limit.rlim_cur;
  // Only the soft limit changes; the hard one stays, so an unprivileged process can raise it back.
  limit.rlim_cur = bytes;
  ::setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit() {
  rlimit limit{};
  ::getrlimit(RLIMIT_FSIZE, &limit);
  limit.rlim_cur = previousSoft_;
  ::setrlimit(RLIMIT_FSIZE, &limit);
  // Restored last: while the limit is low, SIGXFSZ must stay ignored.
  std::signal(SIGXFSZ, previousHandler_);
}

std::vector<std::string> FolderEntries(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace kova::platform::testing
