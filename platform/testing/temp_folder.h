// A fresh folder under the system's temporary folder, removed with everything in it when the
// object goes. Part of the test harness (platform/testing.h).
#pragma once

#include <filesystem>
#include <string>

namespace kova::platform::testing {

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

}  // namespace kova::platform::testing
