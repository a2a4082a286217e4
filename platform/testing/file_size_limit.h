// A real write failure for tests of failed saves, which work the same for the superuser (whom
// folder permissions do not bind): while a FileSizeLimit lives, a write that would make any file
// of this process longer than the limit fails with EFBIG. Part of the test harness
// (platform/testing.h); one at a time, on the test's own thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace kova::platform::testing {

class FileSizeLimit {
 public:
  explicit FileSizeLimit(std::uint64_t bytes);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  std::uint64_t previousSoft_ = 0;
  void (*previousHandler_)(int) = nullptr;
};

// The names of the entries directly in `folder`, sorted (a check that no temporary file stayed).
std::vector<std::string> FolderEntries(const std::filesystem::path& folder);

}  // namespace kova::platform::testing
