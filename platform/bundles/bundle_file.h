// A bundle file read whole into memory and checked: a zip archive holding "bundle.json" and
// every file that index lists. Reading it whole means that a loaded bundle never goes back to
// the file, so a download may replace the file while the bundle is loaded. Pure and immutable
// once read: the asynchronous load reads it on its worker thread; --check lists it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bundles/bundle_index.h"

namespace kova::platform {

class BundleFile {
 public:
  // The whole archive may hold at most this many bytes, once inflated.
  static constexpr std::uint64_t kMaxBytes = std::uint64_t{1} << 30;

  // IOException when the file does not exist or cannot be read; DecodingException when it is
  // not a zip archive, an entry is damaged, it is larger than kMaxBytes, "bundle.json" is
  // missing or a listed file is; FormatException when "bundle.json" is no index. Every
  // message names the file.
  static BundleFile Read(const std::filesystem::path& file);

  const BundleIndex& index() const { return index_; }
  // The bytes of an archive entry by its name, or null.
  const std::vector<std::uint8_t>* Find(std::string_view name) const;
  // The bytes of every entry together (the archive's files as read).
  std::uint64_t ByteCount() const;

 private:
  BundleIndex index_;
  std::map<std::string, std::vector<std::uint8_t>, std::less<>> files_;
};

}  // namespace kova::platform
