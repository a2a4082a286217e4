/*
 * Tells the time and converts between UTC milliseconds and calendar fields. Two optional
 * overrides, a fixed time and a fixed zone offset, sit behind one mutex; the setters change them,
 * and readers copy both at once and compute outside the lock. An instant becomes a WallTime by
 * finding its offset first and then splitting the shifted count into fields. Division rounds down
 * throughout, so instants before 1970 fall on the right day and second.
 */
#include "platform/app/wall_clock.h"

#include <chrono>
#include <ctime>
#include <mutex>
#include <optional>

#include <fmt/format.h>

#include "platform/core/exception.h"

namespace kova::platform {
namespace {

namespace chr = std::chrono;

struct State {
  std::optional<std::int64_t> fixedTime;
  std::optional<int> fixedOffset;  // minutes
};

// The mutex and the state are function-local statics, so they are initialised thread-safely on
// first use, even from another file's static initialiser.
std::mutex& lock() {
  static std::mutex instance;
  return instance;
}

State& state() {
  static State instance;
  return instance;
}

State Snapshot() {
  std::lock_guard guard(lock());
  return state();
}

// Rounds toward minus infinity where C++ division rounds toward zero: for -1 and 1000 the quotient
// is 0, the remainder is not zero and the signs differ, so the result is -1.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// The system zone's offset at an instant, in minutes (daylight saving included).
int SystemOffsetMinutes(std::int64_t utcMilliseconds) {
  std::time_t seconds = static_cast<std::time_t>(FloorDiv(utcMilliseconds, 1000));
  std::tm local{};
  if (::localtime_r(&seconds, &local) == nullptr) return 0;
  // tm_gmtoff is in seconds east of UTC, so 28800 gives 480.
  return static_cast<int>(local.tm_gmtoff / 60);
}

WallTime Make(std::int64_t utcMilliseconds, const State& s) {
  WallTime t;
  t.utcMilliseconds = utcMilliseconds;
  t.utcOffsetMinutes = s.fixedOffset ? *s.fixedOffset : SystemOffsetMinutes(utcMilliseconds);
  // Needs utcOffsetMinutes set above, since LocalMilliseconds() adds it: instant 0 at +480 becomes
  // 28'800'000, which is 08:00.
  t.local = LocalDateTime::FromMilliseconds(t.LocalMilliseconds());
  return t;
}

std::int64_t SystemNow() {
  return chr::duration_cast<chr::milliseconds>(chr::system_clock::now().time_since_epoch()).count();
}

}  // namespace

int LocalDateTime::DayOfWeek() const {
  const std::int64_t days = FloorDiv(ToMilliseconds(), 86'400'000);
  // The remainder lies in -6 to 6, and adding 11 (4 + 7) keeps the sum positive. Day 0 gives 11 %
  // 7 = 4, day -1 gives 10 % 7 = 3, a Wednesday.
  return static_cast<int>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday (4)
}

std::int64_t LocalDateTime::ToMilliseconds() const {
  const chr::year_month_day ymd =
      chr::year{year} / chr::month{static_cast<unsigned>(month)} / chr::day{static_cast<unsigned>(day)};
  if (!ymd.ok() || month < 1 || day < 1) {
    throw ArgumentOutOfRangeException(fmt::format("{}-{}-{} is not a date", year, month, day), "day");
  }
  const chr::sys_days date{ymd};
  // Time fields are simply added, so hour 25 on one day counts as 01:00 on the next.
  return std::int64_t{date.time_since_epoch().count()} * 86'400'000 + std::int64_t{hour} * 3'600'000 +
         std::int64_t{minute} * 60'000 + std::int64_t{second} * 1000 + millisecond;
}

LocalDateTime LocalDateTime::FromMilliseconds(std::int64_t milliseconds) {
  const std::int64_t days = FloorDiv(milliseconds, 86'400'000);
  // Never negative, because days was rounded down: -1 gives day -1 and rest 86'399'999, which is
  // 1969-12-31 23:59:59.999.
  std::int64_t rest = milliseconds - days * 86'400'000;
  const chr::year_month_day date{chr::sys_days{chr::days{days}}};
  LocalDateTime t;
  t.year = static_cast<int>(date.year());
  t.month = static_cast<int>(static_cast<unsigned>(date.month()));
  t.day = static_cast<int>(static_cast<unsigned>(date.day()));
  t.hour = static_cast<int>(rest / 3'600'000);
  rest %= 3'600'000;
  t.minute = static_cast<int>(rest / 60'000);
  rest %= 60'000;
  t.second = static_cast<int>(rest / 1000);
  t.millisecond = static_cast<int>(rest % 1000);
  return t;
}

WallTime WallClock::Now() {
  const State s = Snapshot();
  return Make(s.fixedTime ? *s.fixedTime : SystemNow(), s);
}

std::int64_t WallClock::UtcMilliseconds() {
  const State s = Snapshot();
  return s.fixedTime ? *s.fixedTime : SystemNow();
}

WallTime WallClock::At(std::int64_t utcMilliseconds) { return Make(utcMilliseconds, Snapshot()); }

void WallClock::SetFixedTime(std::int64_t utcMilliseconds) {
  std::lock_guard guard(lock());
  state().fixedTime = utcMilliseconds;
}

void WallClock::Advance(std::int64_t milliseconds) {
  std::lock_guard guard(lock());
  if (state().fixedTime) *state().fixedTime += milliseconds;
}

void WallClock::UseSystemTime() {
  std::lock_guard guard(lock());
  state().fixedTime.reset();
}

void WallClock::SetTimeZoneOffset(int minutes) {
  // Checked before the state is touched, so a refused offset leaves the previous zone in force.
  // Exactly 840 and -840 are accepted.
  if (minutes < -14 * 60 || minutes > 14 * 60) {
    throw ArgumentOutOfRangeException(fmt::format("time zone offset {} minutes is beyond 14 hours", minutes), "minutes");
  }
  std::lock_guard guard(lock());
  state().fixedOffset = minutes;
}

void WallClock::UseSystemTimeZone() {
  std::lock_guard guard(lock());
  state().fixedOffset.reset();
}

void WallClock::Reset() {
  std::lock_guard guard(lock());
  // Both overrides go under one lock, so no reader sees one cleared without the other.
  state() = State{};
}

}  // namespace kova::platform
