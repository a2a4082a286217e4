/*
 * Opens the archive, checks the sizes it declares, inflates its files into a map and then checks
 * the index against that map. The steps depend on each other: sizes are judged before anything is
 * inflated, and the index is parsed from bytes already in the map. A failure on the way throws, so
 * a caller gets a whole bundle or none.
 */
#include "platform/bundles/bundle_file.h"

#include <fmt/format.h>

#include "platform/codec/zip_reader.h"
#include "platform/core/exception.h"
#include "platform/core/limits.h"

namespace kova::platform {

BundleFile BundleFile::Read(const std::filesystem::path& file) {
  const std::string path = file.string();
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) throw IOException(fmt::format("{}: no such file", path));
  std::unique_ptr<ZipReader> zip;
  try {
    zip = std::make_unique<ZipReader>(file);
  } catch (const DecodingException&) {
    // The reader's own exception is kept as the cause, while the message gains the path.
    throw DecodingException(fmt::format("{}: not a zip archive", path), std::current_exception());
  }
  std::uint64_t total = 0;
  for (const ZipEntry& entry : zip->Entries()) {
    total += entry.size;
    if (entry.name == kBundleIndexFile && entry.size > Limits().settingsFileBytes) {
      throw DecodingException(fmt::format("{}: {} is larger than the limit of {} bytes (settings-file-bytes)", path,
                                          kBundleIndexFile, Limits().settingsFileBytes));
    }
  }
  if (total > kMaxBytes) throw DecodingException(fmt::format("{}: holds more than {} bytes", path, kMaxBytes));

  BundleFile bundle;
  for (const ZipEntry& entry : zip->Entries()) {
    // Folder entries carry no content. Where an archive repeats a name, emplace keeps the first.
    if (!entry.isFolder) bundle.files_.emplace(entry.name, zip->Read(entry));
  }
  const auto* index = bundle.Find(kBundleIndexFile);
  if (index == nullptr) throw DecodingException(fmt::format("{}: no {}", path, kBundleIndexFile));
  const std::string source = fmt::format("{}/{}", path, kBundleIndexFile);
  bundle.index_ = BundleIndex::Parse(std::string_view(reinterpret_cast<const char*>(index->data()), index->size()), source);
  for (const BundleAssetEntry& asset : bundle.index_.assets) {
    // Checked here so that a missing file fails the load and not a later request for the asset.
    if (bundle.Find(asset.file) == nullptr) {
      throw DecodingException(fmt::format("{}: {} lists the file {}, which the archive does not hold", path,
                                          kBundleIndexFile, asset.file));
    }
  }
  return bundle;
}

const std::vector<std::uint8_t>* BundleFile::Find(std::string_view name) const {
  const auto it = files_.find(name);
  return it != files_.end() ? &it->second : nullptr;
}

std::uint64_t BundleFile::ByteCount() const {
  std::uint64_t bytes = 0;
  for (const auto& [name, data] : files_) bytes += data.size();
  return bytes;
}

}  // namespace kova::platform
