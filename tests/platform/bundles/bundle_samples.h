// Test helpers for bundles: files and folder trees written in a few lines, pictures encoded
// with libpng and libjpeg, and a bundle fixture (a fresh engine, application folders in a
// temporary directory, a registered component for templates).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine.h"
#include "platform/testing.h"

namespace kova::platform::testing {

void WriteFile(const std::filesystem::path& file, std::string_view bytes);
std::string ReadFile(const std::filesystem::path& file);
// A zip archive holding `entries` (archive name, bytes) in order.
void WriteZip(const std::filesystem::path& file, const std::vector<std::pair<std::string, std::string>>& entries);

// A picture whose every pixel differs from its neighbours, alpha included.
std::vector<std::uint8_t> PatternPixels(int width, int height);
std::string EncodePng(int width, int height, const std::vector<std::uint8_t>& rgba);
// A JPEG of one colour (which survives the lossy coding within a step or two).
std::string EncodeJpeg(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b);

// The component the sample templates use.
class BundleProbe : public Behaviour {
 public:
  int level = 0;
  std::string label;
};

class BundleFixture : public EngineFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The engine-console errors printed since the test began.
  std::vector<std::string> Errors() const;

  TempFolder temp_;
  AppFolders folders_;
};

}  // namespace kova::platform::testing
