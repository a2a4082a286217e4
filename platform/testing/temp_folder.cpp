/*
 * Creates a uniquely named folder and deletes it on destruction; process id and counter separate
 * concurrent folders, the random part those left by earlier runs.
 */
#include <atomic>
#include <random>
#include <unistd.h>

#include "platform/testing/temp_folder.h"

namespace kova::platform::testing {

TempFolder::TempFolder() {
  static std::atomic<int> counter{0};
  std::random_device random;
  path_ = std::filesystem::temp_directory_path() /
          ("kova-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
           std::to_string(random()));
  std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
  // The overload with an error code keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace kova::platform::testing
