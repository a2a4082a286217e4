/*
 * Gathers memory figures from two directions. The counters add up what the C allocator and the
 * open Lua states report, while the totals by kind walk the object table, classify each object and
 * add its size. Classification and sizing are separate steps, and sizing trusts the kind it is
 * given, so the kind must come from KindOf or from the cache filled by it.
 */
#include "platform/memory/memory.h"

#include <malloc.h>

#include <typeinfo>
#include <utility>

#include "platform/bundles/asset_bundle.h"
#include "platform/bundles/audio_clip.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/text_asset.h"
#include "platform/lua/lua_state.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/shader.h"
#include "platform/render/texture.h"
#include "platform/ui/graphics/font.h"

namespace kova::platform {

MemoryCounters Memory::Counters() {
  MemoryCounters counters;
  ReadAllocator(counters);
  ReadManagedHeap(counters);
  return counters;
}

void Memory::ReadAllocator(MemoryCounters& counters) {
  const struct mallinfo2 info = mallinfo2();
  // Mapped blocks count as both reserved and allocated, so they cancel out in the unused figure.
  // With arena 100, mapped 50 and in use 70, reserved is 150, allocated 120 and unused 30.
  counters.totalReserved = static_cast<std::int64_t>(info.arena + info.hblkhd);
  counters.totalAllocated = static_cast<std::int64_t>(info.uordblks + info.hblkhd);
  counters.totalUnusedReserved = counters.totalReserved - counters.totalAllocated;
  counters.tempAllocatorSize = 0;
}

void Memory::ReadManagedHeap(MemoryCounters& counters) {
  // Cleared first because the loop adds to them; a reused struct would otherwise carry its old
  // sums along.
  counters.managedHeapSize = 0;
  counters.managedHeapUsed = 0;
  for (const LuaState* state : LuaState::OpenStates()) {
    counters.managedHeapSize += static_cast<std::int64_t>(state->HeapBytes());
    counters.managedHeapUsed += static_cast<std::int64_t>(state->MemoryKB() * 1024);
  }
}

std::vector<Object*> Memory::LiveObjects() { return detail::LiveObjects(); }

// Writes `kind` only when it returns true, so a caller must not read it after false. The casts
// also match derived classes, so the first branch that fits decides.
bool Memory::KindOf(const Object& object, MemoryKind& kind) {
  // Components and scene objects are most of what lives: asked first.
  if (dynamic_cast<const Component*>(&object) != nullptr) {
    kind = MemoryKind::Component;
  } else if (dynamic_cast<const GameObject*>(&object) != nullptr) {
    kind = MemoryKind::GameObject;
  } else if (dynamic_cast<const Texture2D*>(&object) != nullptr) {
    kind = MemoryKind::Texture2D;
  } else if (dynamic_cast<const Mesh*>(&object) != nullptr) {
    kind = MemoryKind::Mesh;
  } else if (dynamic_cast<const Material*>(&object) != nullptr) {
    kind = MemoryKind::Material;
  } else if (dynamic_cast<const AssetBundle*>(&object) != nullptr) {
    kind = MemoryKind::AssetBundle;
  } else if (dynamic_cast<const Shader*>(&object) != nullptr) {
    kind = MemoryKind::Shader;
  } else if (dynamic_cast<const Font*>(&object) != nullptr) {
    kind = MemoryKind::Font;
  } else if (dynamic_cast<const AudioClip*>(&object) != nullptr) {
    kind = MemoryKind::AudioClip;
  } else if (dynamic_cast<const TextAsset*>(&object) != nullptr) {
    kind = MemoryKind::TextAsset;
  } else {
    return false;
  }
  return true;
}

namespace {

// The size of an object whose kind is known (so the casts are static).
std::int64_t SizeOf(const Object& object, MemoryKind kind) {
  // The first three kinds are measured by their data, the rest by a fixed class size. KindOf does
  // not yield DataObject, which would fall through to the base size.
  switch (kind) {
    case MemoryKind::Texture2D:
      return static_cast<std::int64_t>(static_cast<const Texture2D&>(object).texels().size() * sizeof(Color32));
    case MemoryKind::AssetBundle: return static_cast<std::int64_t>(static_cast<const AssetBundle&>(object).fileBytes());
    case MemoryKind::TextAsset: return static_cast<std::int64_t>(static_cast<const TextAsset&>(object).bytes().size());
    case MemoryKind::Mesh: return sizeof(Mesh);
    case MemoryKind::GameObject: return sizeof(GameObject);
    case MemoryKind::Material: return sizeof(Material);
    case MemoryKind::Shader: return sizeof(Shader);
    case MemoryKind::Font: return sizeof(Font);
    case MemoryKind::AudioClip: return sizeof(AudioClip);
    case MemoryKind::Component: return sizeof(Component);
    case MemoryKind::DataObject: break;
  }
  return sizeof(Object);
}

}  // namespace

std::int64_t Memory::RuntimeMemorySize(const Object& object) {
  MemoryKind kind;
  return KindOf(object, kind) ? SizeOf(object, kind) : static_cast<std::int64_t>(sizeof(Object));
}

namespace {

// The kind of each dynamic class the walk has met (a few dozen classes at most), so an object
// costs one class lookup instead of a chain of casts. Main thread only.
int CachedKind(const Object& object) {
  static std::vector<std::pair<const std::type_info*, int>> known;
  // Object is polymorphic, so typeid gives the class of the actual object, not Object itself.
  const std::type_info& type = typeid(object);
  for (const auto& [cls, kind] : known) {
    // Comparing addresses is the cheap path and settles nearly every repeat lookup; only a miss
    // goes on to the full comparison below.
    if (cls == &type) return kind;
  }
  for (const auto& [cls, kind] : known) {
    if (*cls == type) return kind;  // the same class under another type_info object
  }
  MemoryKind kind;
  // -1 is stored as well, so a class without a kind runs the cast chain just once.
  const int found = Memory::KindOf(object, kind) ? static_cast<int>(kind) : -1;
  known.emplace_back(&type, found);
  return found;
}

}  // namespace

// The array is indexed by the enum's numeric value, so kMemoryKindCount must cover every
// enumerator. A new kind also needs a branch in KindOf and a case in SizeOf.
std::array<KindTotals, kMemoryKindCount> Memory::TotalsByKind() {
  std::array<KindTotals, kMemoryKindCount> totals{};
  // The object table itself: a slot with an object holds a live one.
  for (const detail::ObjectSlot& slot : detail::objectSlots) {
    if (slot.object == nullptr) continue;
    const int kind = CachedKind(*slot.object);
    // Objects of no kind are left out of the totals, though RuntimeMemorySize still gives them the
    // base size.
    if (kind < 0) continue;
    KindTotals& t = totals[static_cast<std::size_t>(kind)];
    ++t.count;
    t.bytes += SizeOf(*slot.object, static_cast<MemoryKind>(kind));
  }
  return totals;
}

void Memory::UnloadUnusedAssets() { CollectGarbage(); }

void Memory::CollectGarbage() {
  for (LuaState* state : LuaState::OpenStates()) state->Collect();
}

}  // namespace kova::platform
