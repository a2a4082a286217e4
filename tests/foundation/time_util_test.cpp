/*
 * Checks two text helpers against tables of cases: the time stamp, read from a wall clock the test
 * sets itself, and the number texts with and without a leading zero. The clock is set through
 * static calls, so its state outlives a case and has to be put back.
 */
#include "foundation/time_util.h"

#include <gtest/gtest.h>

#include "platform/app.h"

namespace kova {
namespace {

using platform::WallClock;

// The zone offset shifts the result: for UTC, 1709946303 - 28800 = 1709917503.
TEST(TimeStamps, TheLocalClockCountedAsUtcLessEightHours) {
  struct Case {
    int offsetMinutes;
    std::int64_t utcMilliseconds;
    const char* stamp;
  };
  // 2024-03-09 01:05:03.999 UTC is 1709946303.999.
  const Case cases[] = {
      {8 * 60, 1709946303999, "1709946303"},   // UTC+8: the Unix time, truncated
      {0, 1709946303999, "1709917503"},        // UTC: eight hours less
      {-5 * 60, 1709946303000, "1709899503"},  // UTC-5: thirteen hours less
      {8 * 60, 0, "0"},
  };
  for (const Case& c : cases) {
    WallClock::SetTimeZoneOffset(c.offsetMinutes);
    WallClock::SetFixedTime(c.utcMilliseconds);
    EXPECT_EQ(TimeUtil::TimeStamp(), c.stamp) << c.offsetMinutes;
  }
  // Without this, tests that run later would still see the fixed time and offset.
  WallClock::Reset();
}

TEST(NumberTexts, CachedTextsForSmallNumbersAndPlainTextsElse) {
  struct Case {
    std::int32_t number;
    const char* time;
    const char* num;
  };
  // Only 0 to 9 differ between the two forms.
  const Case cases[] = {
      {0, "00", "0"}, {7, "07", "7"},     {9, "09", "9"},       {10, "10", "10"},
      {42, "42", "42"}, {99, "99", "99"}, {100, "100", "100"}, {-1, "-1", "-1"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TimeUtil::GetTimeIntern(c.number), c.time) << c.number;
    EXPECT_EQ(TimeUtil::GetNumIntern(c.number), c.num) << c.number;
  }
}

}  // namespace
}  // namespace kova
