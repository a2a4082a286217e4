/*
 * Builds an open-addressing hash table in two passes: the first gives each distinct name a slot
 * and counts its entries, the second turns the counts into runs of positions. Look-ups hash the
 * name, probe for its slot and return that slot's run.
 */
#include "platform/bundles/asset_name_index.h"

#include <functional>

namespace kova::platform::detail {
namespace {

std::uint64_t HashOf(std::string_view name) { return std::hash<std::string_view>()(name); }

}  // namespace

AssetNameIndex::AssetNameIndex(const BundleIndex& index) {
  const std::size_t count = index.assets.size();
  // Starts at 16 and doubles: 9 entries need 32. The free slots this leaves are what ends the
  // probing in SlotFor.
  std::size_t capacity = 16;
  while (capacity < count * 2) capacity *= 2;
  slots_.resize(capacity);
  std::vector<std::size_t> slotOf(count);
  for (std::size_t i = 0; i < count; ++i) {
    const BundleAssetEntry& entry = index.assets[i];
    const std::uint64_t hash = HashOf(entry.name);
    const std::size_t at = SlotFor(entry.name, hash);
    Slot& slot = slots_[at];
    if (slot.count == 0) {
      slot.hash = hash;
      slot.nameAt = static_cast<std::uint32_t>(names_.size());
      slot.nameSize = static_cast<std::uint32_t>(entry.name.size());
      names_ += entry.name;
    }
    ++slot.count;
    slotOf[i] = at;
    if (entry.kind == AssetKind::SpriteAtlas) atlases_.push_back(i);
  }
  // Each name's run of positions, filled from its end backwards, so index order holds within it.
  std::uint32_t end = 0;
  for (Slot& slot : slots_) {
    end += slot.count;
    slot.first = end;
  }
  positions_.resize(count);
  // For names a, b, a with a's slot first, `first` starts at 2 and 3 and ends at 0 and 2.
  for (std::size_t i = count; i-- > 0;) positions_[--slots_[slotOf[i]].first] = i;
}

std::size_t AssetNameIndex::SlotFor(std::string_view name, std::uint64_t hash) const {
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
    const Slot& slot = slots_[at];
    if (slot.count == 0) return at;
    if (slot.hash == hash && std::string_view(names_).substr(slot.nameAt, slot.nameSize) == name) return at;
  }
}

std::span<const std::size_t> AssetNameIndex::Named(std::string_view name) const {
  // A default-made index has no slots to probe.
  if (slots_.empty()) return {};
  const Slot& slot = slots_[SlotFor(name, HashOf(name))];
  return {positions_.data() + slot.first, slot.count};
}

}  // namespace kova::platform::detail
