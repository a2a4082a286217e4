// Memory counters and the live objects by kind: counts and sizes from a registry of objects the
// test made itself, destroyed objects leaving the totals, the Lua heaps in the managed counters.
#include <gtest/gtest.h>

#include "platform/bundles/audio_clip.h"
#include "platform/engine.h"
#include "platform/lua/lua_state.h"
#include "platform/memory.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/shader.h"
#include "platform/render/texture.h"
#include "platform/testing.h"

namespace kova::platform {
namespace {

class Plain final : public Behaviour {};

class MemoryTest : public testing::EngineFixture {
 protected:
  // The array is indexed by the enumerator's number, so a kind must stay below kMemoryKindCount.
  static KindTotals Of(const std::array<KindTotals, kMemoryKindCount>& totals, MemoryKind kind) {
    return totals[static_cast<std::size_t>(kind)];
  }
  // Tests compare growth and not absolute totals, because the fixture may hold objects of its own.
  static KindTotals Minus(KindTotals a, KindTotals b) { return {a.count - b.count, a.bytes - b.bytes}; }
};

TEST_F(MemoryTest, CountsAndSizesComeFromTheLiveObjectsOfEachKind) {
  const auto before = Memory::TotalsByKind();
  Object::Create<Texture2D>(16, 8, std::vector<Color32>(16 * 8));
  Object::Create<Texture2D>(4, 4, std::vector<Color32>(16));
  Object::Create<TextAsset>("Config", std::vector<std::uint8_t>(1234));
  Object::Create<Mesh>("Quad");
  Object::Create<AudioClip>("Click", 0.5);
  GameObject* holder = GameObject::Create("Holder");
  holder->AddComponent<Plain>();
  const auto after = Memory::TotalsByKind();

  struct Case {
    MemoryKind kind;
    KindTotals added;
  };
  // Textures count four bytes a pixel: (128 + 16) * 4 = 576 for the two. A text asset counts its
  // 1234 bytes of content, and the other kinds made here count the size of their class. The
  // DataObject row shows that nothing is booked under a kind that was not created.
  const Case cases[] = {
      {MemoryKind::Texture2D, {2, (16 * 8 + 16) * 4}},
      {MemoryKind::TextAsset, {1, 1234}},
      {MemoryKind::Mesh, {1, sizeof(Mesh)}},
      {MemoryKind::AudioClip, {1, sizeof(AudioClip)}},
      {MemoryKind::GameObject, {1, sizeof(GameObject)}},
      {MemoryKind::DataObject, {0, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Minus(Of(after, c.kind), Of(before, c.kind)), c.added) << static_cast<int>(c.kind);
  }
  // The transform and the behaviour.
  EXPECT_EQ(Minus(Of(after, MemoryKind::Component), Of(before, MemoryKind::Component)).count, 2);
}

TEST_F(MemoryTest, DestroyedObjectsLeaveTheTotals) {
  const auto before = Memory::TotalsByKind();
  auto* texture = Object::Create<Texture2D>(8, 8, std::vector<Color32>(64));
  EXPECT_EQ(Of(Memory::TotalsByKind(), MemoryKind::Texture2D).count, Of(before, MemoryKind::Texture2D).count + 1);
  // The immediate form is needed, as the totals are read again on the next line.
  Object::DestroyImmediate(texture);
  EXPECT_EQ(Of(Memory::TotalsByKind(), MemoryKind::Texture2D), Of(before, MemoryKind::Texture2D));
  // Left unset on purpose of the call: KindOf fills it, and its value is read only after the call
  // returned true.
  MemoryKind kind;
  EXPECT_TRUE(Memory::KindOf(*GameObject::Create("x"), kind));
  EXPECT_EQ(kind, MemoryKind::GameObject);
}

TEST_F(MemoryTest, TheManagedHeapIsTheOpenLuaStates) {
  MemoryCounters none;
  Memory::ReadManagedHeap(none);
  // This holds only while no Lua state is open anywhere in the process, so a test that leaked one
  // would show up here.
  EXPECT_EQ(none.managedHeapSize, 0);
  {
    // The inner scope closes the state before the last reading, which expects the heap to be gone
    // from the counters.
    LuaState state;
    state.DoString("big = {} for i = 1, 10000 do big[i] = i end");
    MemoryCounters open;
    Memory::ReadManagedHeap(open);
    // Each of the 10000 array entries takes at least the 8 bytes of its integer, so more than
    // 80000 bytes must be in use.
    EXPECT_GT(open.managedHeapUsed, 10000 * 8);
    EXPECT_GE(open.managedHeapSize, open.managedHeapUsed);
    state.DoString("big = nil");
    // Setting the global to nil only drops the reference; the table's memory is returned by a
    // collection.
    Memory::CollectGarbage();
    MemoryCounters collected;
    Memory::ReadManagedHeap(collected);
    EXPECT_LT(collected.managedHeapUsed, open.managedHeapUsed);
  }
  MemoryCounters closed;
  Memory::ReadManagedHeap(closed);
  EXPECT_EQ(closed.managedHeapSize, 0);
  EXPECT_EQ(Memory::Counters().tempAllocatorSize, 0);
}

}  // namespace
}  // namespace kova::platform
