// kova_fuzz_replay FOLDER: runs every kept input under FOLDER/<target>/ through its target, the
// way the fuzzer ran it, so an input that once failed is checked by every normal build (no
// clang needed). Exit 1 when an input escapes with an exception; a crash ends the process.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "fuzz/fuzz_target.h"
#include "platform/platform.h"

namespace kova::fuzz {

std::map<std::string, Body>& Targets() {
  static std::map<std::string, Body> targets;
  return targets;
}

bool Register(const char* name, Body body) {
  Targets()[name] = body;
  return true;
}

}  // namespace kova::fuzz

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  if (argc != 2) {
    std::fputs("usage: kova_fuzz_replay FOLDER\n", stderr);
    return 2;
  }
  kova::platform::RegisterTypes();
  int failures = 0, inputs = 0;
  for (const auto& [name, body] : kova::fuzz::Targets()) {
    const fs::path folder = fs::path(argv[1]) / name;
    if (!fs::is_directory(folder)) continue;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder)) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
      std::ifstream in(file, std::ios::binary);
      const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
      ++inputs;
      try {
        kova::fuzz::RunBody(body, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
      } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s escaped: %s\n", name.c_str(), file.filename().c_str(), e.what());
        ++failures;
      }
    }
  }
  std::printf("replayed %d kept inputs of %zu targets, %d failed\n", inputs, kova::fuzz::Targets().size(), failures);
  return failures == 0 ? 0 : 1;
}
