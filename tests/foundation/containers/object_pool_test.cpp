/*
 * Exercises a bounded pool of shared objects that hands back the last released one first and
 * builds a new one when none is idle. Each test makes its own pool from a get hook, a release hook
 * (either may be null) and a limit, then calls Release and Get. Count covers idle objects alone,
 * and comparing shared pointers tells a recycled object from a new one.
 */
#include "foundation/containers/object_pool.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace kova::KvEngine::Tools {
namespace {

struct Record {
  int serial = 0;
  int gets = 0;
  int releases = 0;
};

using Pool = ObjectPool<Record>;

std::shared_ptr<Record> Make(int serial) {
  auto record = std::make_shared<Record>();
  record->serial = serial;
  return record;
}

TEST(ObjectPoolTest, KeepsUpToTheLimitAndHandsOutLastReleasedFirst) {
  Pool pool(nullptr, nullptr, 2);
  auto x = Make(1), y = Make(2), z = Make(3);
  pool.Release(x);
  pool.Release(y);
  // The limit is 2, so x and y fill the pool and z is dropped.
  pool.Release(z);
  EXPECT_EQ(pool.Count(), 2);
  EXPECT_EQ(pool.Get(), y);
  EXPECT_EQ(pool.Get(), x);
  auto fresh = pool.Get();
  ASSERT_NE(fresh, nullptr);
  // Serial 0 is the default, so this is a newly built object and not z, whose serial is 3.
  EXPECT_EQ(fresh->serial, 0);
  EXPECT_EQ(pool.Count(), 0);
}

TEST(ObjectPoolTest, ReleaseHookRunsForKeptAndDroppedObjects) {
  struct Case {
    int maxCount;
    int released;
    int kept;
  };
  // A limit of 0 or below keeps nothing; 2 keeps two of three, 5 keeps all three.
  const Case cases[] = {{0, 3, 0}, {2, 3, 2}, {5, 3, 3}, {-1, 2, 0}};
  for (const auto& c : cases) {
    int hookCalls = 0;
    Pool pool(nullptr, [&](Record& r) {
      ++r.releases;
      ++hookCalls;
    }, c.maxCount);
    // These handles keep dropped objects alive, so their hook counters can still be read.
    std::vector<std::shared_ptr<Record>> records;
    for (int i = 0; i < c.released; ++i) {
      records.push_back(Make(i));
      pool.Release(records.back());
    }
    EXPECT_EQ(hookCalls, c.released) << "limit " << c.maxCount;
    EXPECT_EQ(pool.Count(), c.kept) << "limit " << c.maxCount;
    for (const auto& r : records) EXPECT_EQ(r->releases, 1) << "limit " << c.maxCount;
  }
}

TEST(ObjectPoolTest, GetHookRunsOnNewAndRecycledObjects) {
  int hookCalls = 0;
  Pool pool([&](Record& r) {
    ++r.gets;
    ++hookCalls;
  }, nullptr, 4);
  auto fresh = pool.Get();
  EXPECT_EQ(fresh->gets, 1);
  pool.Release(fresh);
  auto recycled = pool.Get();
  EXPECT_EQ(recycled, fresh);
  EXPECT_EQ(recycled->gets, 2);
  EXPECT_EQ(hookCalls, 2);
}

TEST(ObjectPoolTest, LoweringTheLimitKeepsIdleObjectsAndDropsTheNextRelease) {
  Pool pool(nullptr, nullptr, 3);
  for (int i = 0; i < 3; ++i) pool.Release(Make(i));
  pool.SetMaxCount(1);
  EXPECT_EQ(pool.MaxCount(), 1);
  EXPECT_EQ(pool.Count(), 3);
  pool.Release(Make(9));
  EXPECT_EQ(pool.Count(), 3);
  // Three Gets bring the idle count to 0, below the new limit of 1, so the next release is kept.
  pool.Get();
  pool.Get();
  pool.Get();
  pool.Release(Make(10));
  EXPECT_EQ(pool.Count(), 1);
}

TEST(ObjectPoolTest, DisposeDropsIdleObjectsAndThePoolGoesOn) {
  int releases = 0;
  Pool pool(nullptr, [&](Record&) { ++releases; }, 4);
  auto kept = Make(1);
  pool.Release(kept);
  pool.Dispose();
  EXPECT_EQ(pool.Count(), 0);
  // One reference, the local one, shows that the pool let go of the object.
  EXPECT_EQ(kept.use_count(), 1);
  EXPECT_NE(pool.Get(), kept);
  pool.Release(kept);
  EXPECT_EQ(releases, 2);
  EXPECT_EQ(pool.Get(), kept);
}

TEST(ObjectPoolTest, SecondReleaseOfAnIdleObjectIsIgnored) {
  int releases = 0;
  Pool pool(nullptr, [&](Record&) { ++releases; }, 4);
  auto record = Make(1);
  pool.Release(record);
  pool.Release(record);
  EXPECT_EQ(pool.Count(), 1);
  // The duplicate is refused before the hook, which therefore ran once.
  EXPECT_EQ(releases, 1);
  auto first = pool.Get();
  auto second = pool.Get();
  EXPECT_EQ(first, record);
  EXPECT_NE(second, record);
  // Once handed out again it may come back again.
  pool.Release(first);
  EXPECT_EQ(pool.Count(), 1);
}

TEST(ObjectPoolTest, ReleasingNullIsRefusedBeforeTheHook) {
  int releases = 0;
  Pool pool(nullptr, [&](Record&) { ++releases; }, 4);
  EXPECT_THROW(pool.Release(nullptr), platform::ArgumentNullException);
  EXPECT_EQ(releases, 0);
  EXPECT_EQ(pool.Count(), 0);
}

}  // namespace
}  // namespace kova::KvEngine::Tools
