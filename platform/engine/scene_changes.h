// Two counters that move on with changes to the scene objects, so that values worked out from
// the hierarchy (clip rectangles, world matrices, lists of what sits below a mask) are kept
// until something they depend on changed, instead of being worked out again every frame.
// `structure` moves with what takes part and where: parents, sibling order, components coming
// and going, activity and enabling. `placement` moves with every change of `structure` too, and
// with every change of a transform's local values or a rect. Main thread only.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace kova::platform::detail {

struct SceneChanges {
  std::uint64_t structure = 1;
  std::uint64_t placement = 1;
};

inline SceneChanges sceneChanges;

inline void MarkStructureChanged() noexcept {
  ++sceneChanges.structure;
  ++sceneChanges.placement;
}
inline void MarkPlacementChanged() noexcept { ++sceneChanges.placement; }

// Writes of the value a field already holds, bit for bit, change nothing.
template <class T>
  requires std::is_trivially_copyable_v<T>
bool SameBits(const T& a, const T& b) noexcept {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace kova::platform::detail
