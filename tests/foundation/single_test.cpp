/*
 * Tests a holder that makes one shared instance of a type on demand and forgets it on request.
 * Small types with static counters or switches show when construction and clean-up run, what
 * happens when they throw, and how types lacking a callable OnDestroy are treated.
 */
#include "foundation/single.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace kova {
namespace {

struct Counted : Single<Counted> {
  Counted() { ++made; }
  void OnDestroy() { ++destroyed; }
  static inline int made = 0;
  static inline int destroyed = 0;
};

TEST(SingleTest, InstanceIsMadeOnceAndMadeAnewAfterDestroyInstance) {
  // The counters are static and outlive a run, so a repeated test must start them from zero.
  Counted::made = Counted::destroyed = 0;
  Counted* first = Counted::Instance().get();
  EXPECT_EQ(Counted::Instance().get(), first);
  EXPECT_EQ(Counted::made, 1);

  Counted::DestroyInstance();
  EXPECT_EQ(Counted::destroyed, 1);
  Counted::DestroyInstance();  // nothing left: no second clean-up
  EXPECT_EQ(Counted::destroyed, 1);

  std::shared_ptr<Counted> kept = Counted::Instance();
  EXPECT_EQ(Counted::made, 2);
  Counted::DestroyInstance();
  // `kept` holds the old object alive, so the new one cannot reuse its address and the comparison
  // is reliable.
  EXPECT_NE(Counted::Instance(), kept);  // a holder's copy lives on beside the new instance
  EXPECT_EQ(Counted::destroyed, 2);
  Counted::DestroyInstance();
}

// Used as Single<T> without deriving, and with no public clean-up.
struct Plain {
  int value = 4;
};
struct Hidden {
  static inline int cleaned = 0;

 protected:
  // Protected, so the holder cannot call it and skips clean-up without failing to compile.
  void OnDestroy() { ++cleaned; }
};

TEST(SingleTest, TypesWithoutAPublicOnDestroyAreOnlyForgotten) {
  Single<Plain>::Instance()->value = 9;
  Single<Plain>::DestroyInstance();
  // The default 4 in place of the stored 9 proves a new object.
  EXPECT_EQ(Single<Plain>::Instance()->value, 4);
  Single<Plain>::DestroyInstance();

  Single<Hidden>::Instance();
  Single<Hidden>::DestroyInstance();
  EXPECT_EQ(Hidden::cleaned, 0);
}

struct Failing {
  Failing() {
    if (failConstruction) throw std::runtime_error("cannot make");
  }
  void OnDestroy() {
    if (failCleanUp) throw std::runtime_error("cannot clean up");
  }
  static inline bool failConstruction = false;
  static inline bool failCleanUp = false;
};

TEST(SingleTest, FailuresReachTheCallerAndChangeNothing) {
  Failing::failConstruction = true;
  EXPECT_THROW(Single<Failing>::Instance(), std::runtime_error);
  Failing::failConstruction = false;
  Failing* made = Single<Failing>::Instance().get();  // the next call tries again
  ASSERT_NE(made, nullptr);

  Failing::failCleanUp = true;
  EXPECT_THROW(Single<Failing>::DestroyInstance(), std::runtime_error);
  // A clean-up that throws must leave the instance in place, so the caller can try again.
  EXPECT_EQ(Single<Failing>::Instance().get(), made);  // still kept
  Failing::failCleanUp = false;
  Single<Failing>::DestroyInstance();
}

}  // namespace
}  // namespace kova
