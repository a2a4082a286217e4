// An archive unpacked by the update's unzip helper: every outcome is one callback, and nothing
// is written outside the target folder.
#include <cstdlib>
#include <filesystem>

#include "foundation/zip.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/quiet_logger.h"
#include "fuzz/scratch_folder.h"

KOVA_FUZZ_TARGET(unzip) {
  namespace fs = std::filesystem;
  kova::fuzz::QuietLogger();
  const fs::path archive = kova::fuzz::InputFile("input.zip", data, size);
  const fs::path target = kova::fuzz::Scratch() / "out" / "target";
  int outcomes = 0;
  kova::Zip::UnZip(archive.string(), target.string(), {}, [&](const auto&) { ++outcomes; }, [&](const auto&) { ++outcomes; });
  if (outcomes != 1) std::abort();
  // Only the archive, and the target below "out", may be there.
  for (const auto& entry : fs::directory_iterator(kova::fuzz::Scratch())) {
    const auto name = entry.path().filename();
    if (name != "out" && name != "input.zip" && name != "input.ab") std::abort();
  }
  std::error_code error;
  for (fs::directory_iterator it(kova::fuzz::Scratch() / "out", error), end; !error && it != end; it.increment(error)) {
    if (it->path().filename() != "target") std::abort();
  }
  fs::remove_all(kova::fuzz::Scratch() / "out");
}
