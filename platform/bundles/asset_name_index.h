// The entries of a bundle's index by name, built once at load, so finding an asset by name (and
// kind) no longer walks the whole index. Lists keep index order, so the first entry of a name
// (and kind) keeps winning. Atlas entries are listed apart: their sprites answer to their own
// names, which are known only once the atlas is decoded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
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
  // One per distinct name in a flat table (a power of two in size, at most half full, probed
  // one slot on at a time), so a look-up reads a slot, the name and its positions.
  struct Slot {
    std::uint64_t hash = 0;
    std::uint32_t nameAt = 0, nameSize = 0;  // in names_
    std::uint32_t first = 0, count = 0;      // in positions_; a free slot has none
  };
  // The slot holding `name`, or the free slot where it would go.
  std::size_t SlotFor(std::string_view name, std::uint64_t hash) const;

  std::vector<Slot> slots_;
  std::string names_;                   // the distinct names, end to end
  std::vector<std::size_t> positions_;  // entry positions grouped by name, in index order
  std::vector<std::size_t> atlases_;
};

}  // namespace kova::platform::detail
