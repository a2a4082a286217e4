// The local wall clock: the date and time on the device's calendar in its time zone, to the
// millisecond. By default the system clock and the system's local zone (daylight saving
// included); tests fix the time and the zone's offset. Any thread: the logger reads it from
// the threads it writes on. Not the engine clock: it does not follow frames or time scale.
#pragma once

#include <cstdint>

namespace kova::platform {

// Calendar fields without a zone: what a local clock shows.
struct LocalDateTime {
  int year = 1970;
  int month = 1;  // 1 to 12
  int day = 1;    // 1 to 31
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;

  // 0 Sunday to 6 Saturday.
  int DayOfWeek() const;
  // The fields counted as milliseconds since 1970-01-01 00:00:00 on the same calendar
  // (arithmetic on local times, no zone involved), and back. A day that is not on the
  // calendar raises ArgumentOutOfRangeException; time fields are not checked.
  std::int64_t ToMilliseconds() const;
  static LocalDateTime FromMilliseconds(std::int64_t milliseconds);

  friend bool operator==(const LocalDateTime&, const LocalDateTime&) = default;
};

// One instant on the wall clock.
struct WallTime {
  LocalDateTime local;
  std::int64_t utcMilliseconds = 0;  // since 1970-01-01 00:00:00 UTC
  int utcOffsetMinutes = 0;          // local time minus UTC at this instant (+480 for UTC+8)

  // The local fields as milliseconds since the local 1970-01-01 (utc + offset).
  std::int64_t LocalMilliseconds() const { return utcMilliseconds + std::int64_t{utcOffsetMinutes} * 60'000; }
};

class WallClock {
 public:
  static WallTime Now();
  static std::int64_t UtcMilliseconds();
  // Any instant in the current zone (the system zone's offset of that date, or the fixed offset).
  static WallTime At(std::int64_t utcMilliseconds);

  // ---- tests and host ----
  // The clock stands at `utcMilliseconds` until advanced or set again.
  static void SetFixedTime(std::int64_t utcMilliseconds);
  // Moves a fixed clock on (a negative step moves it back); no effect on the system clock.
  static void Advance(std::int64_t milliseconds);
  static void UseSystemTime();
  // A zone with a fixed offset and no daylight saving; beyond ±14 hours raises
  // ArgumentOutOfRangeException.
  static void SetTimeZoneOffset(int minutes);
  static void UseSystemTimeZone();

  // System clock and system zone.
  static void Reset();
};

}  // namespace kova::platform
