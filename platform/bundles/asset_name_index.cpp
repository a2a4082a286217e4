#include "platform/bundles/asset_name_index.h"

namespace kova::platform::detail {

AssetNameIndex::AssetNameIndex(const BundleIndex& index) {
  byName_.reserve(index.assets.size());
  for (std::size_t i = 0; i < index.assets.size(); ++i) {
    const BundleAssetEntry& entry = index.assets[i];
    byName_[entry.name].push_back(i);
    if (entry.kind == AssetKind::SpriteAtlas) atlases_.push_back(i);
  }
}

std::span<const std::size_t> AssetNameIndex::Named(std::string_view name) const {
  const auto found = byName_.find(name);
  if (found == byName_.end()) return {};
  return found->second;
}

}  // namespace kova::platform::detail
