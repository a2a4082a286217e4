// The entries of a bundle's index by name, built once at load, so finding an asset by name (and
// kind) no longer walks the whole index. Lists keep index order, so the first entry of a name
// (and kind) keeps winning. Atlas entries are listed apart: their sprites answer to their own
// names, which are known only once the atlas is decoded.
#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/bundles/bundle_index.h"

namespace kova::platform::detail {

class AssetNameIndex {
 public:
  AssetNameIndex() = default;
  explicit AssetNameIndex(const BundleIndex& index);

  // Entry positions with that name, in index order; empty when none.
  std::span<const std::size_t> Named(std::string_view name) const;
  // Entry positions of the sprite atlases, in index order.
  std::span<const std::size_t> Atlases() const { return atlases_; }

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
  };
  std::unordered_map<std::string, std::vector<std::size_t>, Hash, std::equal_to<>> byName_;
  std::vector<std::size_t> atlases_;
};

}  // namespace kova::platform::detail
