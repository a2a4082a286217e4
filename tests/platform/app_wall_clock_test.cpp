/*
 * Checks a clock that can follow the system or be fixed to a chosen instant, and shows that
 * instant as local calendar fields. UTC milliseconds are the base, and the local fields come from
 * adding an offset, which is either set by hand or taken from the system's zone for the date in
 * question. A fixed time stays put until it is advanced, which makes day and year changes
 * repeatable.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "platform/app.h"
#include "platform/testing.h"

namespace kova::platform {
namespace {

using testing::AppServicesFixture;

class WallClockTest : public AppServicesFixture {};

TEST_F(WallClockTest, FixedTimeShowsTheLocalFieldsOfItsZone) {
  struct Case {
    const char* name;
    std::int64_t utcMilliseconds;
    int offsetMinutes;
    LocalDateTime local;
    int dayOfWeek;
  };
  // 2024-02-29 23:30:15.250 UTC, a Thursday, seen from several zones.
  constexpr std::int64_t leapNight = 1709249415250;
  // The offsets are chosen to cross a day, month or year. At UTC+8 the leap night becomes 07:30 on
  // March 1, a Friday. Weekdays count from 0 for Sunday, as December 31, 2023 shows. The last row,
  // one millisecond before the epoch, needs rounding down: rounding toward zero would give the
  // wrong day.
  const Case cases[] = {
      {"UTC", leapNight, 0, {2024, 2, 29, 23, 30, 15, 250}, 4},
      {"UTC+8 is past midnight into March", leapNight, 480, {2024, 3, 1, 7, 30, 15, 250}, 5},
      {"UTC+0:30 lands on midnight", leapNight, 30, {2024, 3, 1, 0, 0, 15, 250}, 5},
      {"UTC-10", leapNight, -600, {2024, 2, 29, 13, 30, 15, 250}, 4},
      {"UTC+14 on new year's eve", 1704067199999, 840, {2024, 1, 1, 13, 59, 59, 999}, 1},
      {"UTC-12 stays in the old year", 1704067200000, -720, {2023, 12, 31, 12, 0, 0, 0}, 0},
      {"UTC+5:45", 0, 345, {1970, 1, 1, 5, 45, 0, 0}, 4},
      {"before the epoch", -1, 0, {1969, 12, 31, 23, 59, 59, 999}, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WallClock::SetFixedTime(c.utcMilliseconds);
    WallClock::SetTimeZoneOffset(c.offsetMinutes);
    const WallTime now = WallClock::Now();
    EXPECT_EQ(now.local, c.local);
    EXPECT_EQ(now.utcMilliseconds, c.utcMilliseconds);
    EXPECT_EQ(now.utcOffsetMinutes, c.offsetMinutes);
    EXPECT_EQ(now.local.DayOfWeek(), c.dayOfWeek);
    // ToMilliseconds counts the fields as if they were UTC, so it must equal the UTC value plus
    // the offset.
    EXPECT_EQ(now.local.ToMilliseconds(), now.LocalMilliseconds());
    EXPECT_EQ(WallClock::UtcMilliseconds(), c.utcMilliseconds);
  }
}

TEST_F(WallClockTest, HarnessSetsALocalTimeAndAdvancesAcrossMidnight) {
  testing::SetWallClock({2023, 12, 31, 23, 59, 59, 900}, 480);
  // The harness takes local time. An offset of 480 minutes is 8 hours, so 23:59:59.900 local is
  // 15:59:59.900 UTC.
  EXPECT_EQ(WallClock::UtcMilliseconds(), (LocalDateTime{2023, 12, 31, 15, 59, 59, 900}.ToMilliseconds()));
  WallClock::Advance(100);
  EXPECT_EQ(WallClock::Now().local, (LocalDateTime{2024, 1, 1, 0, 0, 0, 0}));
  // The clock can also go backwards: 101 ms before midnight is 23:59:59.899 in the old year.
  WallClock::Advance(-101);
  EXPECT_EQ(WallClock::Now().local, (LocalDateTime{2023, 12, 31, 23, 59, 59, 899}));
}

TEST_F(WallClockTest, OffsetsBeyondFourteenHoursAndImpossibleDatesAreRefused) {
  // The limit itself is allowed, as the 840 minutes in the table above show; one minute more is
  // not.
  EXPECT_THROW(WallClock::SetTimeZoneOffset(14 * 60 + 1), ArgumentOutOfRangeException);
  EXPECT_THROW(WallClock::SetTimeZoneOffset(-14 * 60 - 1), ArgumentOutOfRangeException);
  // 2023 is no leap year. The date is checked on conversion, not when the fields are filled in.
  EXPECT_THROW((LocalDateTime{2023, 2, 29}.ToMilliseconds()), ArgumentOutOfRangeException);
  EXPECT_THROW((LocalDateTime{2023, 13, 1}.ToMilliseconds()), ArgumentOutOfRangeException);
}

// Sets the process's zone for one test (POSIX zone texts need no zone database).
class SystemZone {
 public:
  explicit SystemZone(const char* zone) {
    // The text is copied at once, because the setenv below may invalidate the pointer that getenv
    // returned.
    if (const char* old = std::getenv("TZ")) old_ = old;
    ::setenv("TZ", zone, 1);
    ::tzset();
  }
  ~SystemZone() {
    // A variable that was not set before is removed again, since an empty TZ does not mean the
    // same as none.
    if (old_) ::setenv("TZ", old_->c_str(), 1);
    else ::unsetenv("TZ");
    ::tzset();
  }

 private:
  std::optional<std::string> old_;
};

TEST_F(WallClockTest, SystemZoneFollowsDaylightSavingOfEachDate) {
  // Five hours behind UTC in winter and four in summer, with the changes on the second Sunday in
  // March and the first Sunday in November.
  SystemZone zone("EST5EDT,M3.2.0,M11.1.0");
  struct Case {
    std::int64_t utcMilliseconds;
    int offsetMinutes;
    LocalDateTime local;
  };
  // Both instants are midnight UTC, on January 1 and July 1, 2024. Five hours back gives 19:00 on
  // the day before, four hours back gives 20:00.
  const Case cases[] = {
      {1704067200000, -300, {2023, 12, 31, 19, 0, 0, 0}},  // winter
      {1719792000000, -240, {2024, 6, 30, 20, 0, 0, 0}},   // summer
  };
  for (const auto& c : cases) {
    const WallTime t = WallClock::At(c.utcMilliseconds);
    EXPECT_EQ(t.utcOffsetMinutes, c.offsetMinutes);
    EXPECT_EQ(t.local, c.local);
  }
  // A fixed offset overrides the system zone until it is given up.
  WallClock::SetTimeZoneOffset(60);
  EXPECT_EQ(WallClock::At(cases[1].utcMilliseconds).utcOffsetMinutes, 60);
  WallClock::UseSystemTimeZone();
  // Giving up the fixed offset brings back the summer offset of the date asked for, whatever
  // today's offset is.
  EXPECT_EQ(WallClock::At(cases[1].utcMilliseconds).utcOffsetMinutes, -240);
}

TEST_F(WallClockTest, SystemTimeMovesWithTheSystemClock) {
  // std::time counts whole seconds, so this value is at or below the true time and the first
  // comparison holds.
  const std::int64_t before = static_cast<std::int64_t>(std::time(nullptr)) * 1000;
  const std::int64_t now = WallClock::UtcMilliseconds();
  EXPECT_GE(now, before);
  EXPECT_LT(now, before + 60'000);  // the same minute, not a timing goal
}

}  // namespace
}  // namespace kova::platform
