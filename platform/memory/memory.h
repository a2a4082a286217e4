// Memory counters and the live objects by kind, for the debug tools. Where the figures come from:
// - reserved, allocated and unused reserved: the C allocator (mallinfo2: the arena and mapped
//   bytes it holds, the bytes handed out, the difference); under a sanitizer these are the C
//   library's figures, not the sanitizer allocator's;
// - the temporary allocator: this platform has none, so 0;
// - the managed heap: the Lua states' heaps (size: the bytes their allocators hold; in use:
//   what their collectors count as live), 0 with no state open.
// A live object's size: a 2D texture's pixel bytes, a bundle's file bytes, a text asset's
// bytes, every other object the C++ size of its kind's class (a component that of Component).
// Kinds the platform lacks (data-only script objects) count 0. Main thread only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/engine/object.h"

namespace kova::platform {

enum class MemoryKind {
  Texture2D, Mesh, GameObject, Material, AssetBundle, Shader, Font, AudioClip, Component, TextAsset, DataObject,
};
inline constexpr std::size_t kMemoryKindCount = 11;

struct MemoryCounters {
  std::int64_t totalReserved = 0;
  std::int64_t totalAllocated = 0;
  std::int64_t totalUnusedReserved = 0;
  std::int64_t tempAllocatorSize = 0;
  std::int64_t managedHeapSize = 0;
  std::int64_t managedHeapUsed = 0;
};

struct KindTotals {
  int count = 0;
  std::int64_t bytes = 0;
  friend bool operator==(const KindTotals&, const KindTotals&) = default;
};

class Memory {
 public:
  static MemoryCounters Counters();
  // The C allocator's and the Lua heaps' parts of Counters, apart.
  static void ReadAllocator(MemoryCounters& counters);
  static void ReadManagedHeap(MemoryCounters& counters);

  // Every object not yet null (scene objects and assets, active or not).
  static std::vector<Object*> LiveObjects();
  // The kind an object counts under, or false when it counts under none; and its size.
  static bool KindOf(const Object& object, MemoryKind& kind);
  static std::int64_t RuntimeMemorySize(const Object& object);
  // Count and bytes of every kind, from one walk over the live objects.
  static std::array<KindTotals, kMemoryKindCount> TotalsByKind();

  // Assets that nothing references go: this platform's assets belong to their bundles or to
  // whoever made them, so what is left to free is what the scripts dropped; a full collection.
  static void UnloadUnusedAssets();
  // A full collection of every open Lua state.
  static void CollectGarbage();
};

}  // namespace kova::platform
