/*
 * Turns the local clock into a zone-adjusted seconds text and small numbers into digit texts, the
 * latter looked up in tables shared by both number methods.
 */
#include "foundation/time_util.h"

#include <array>

#include "platform/app/wall_clock.h"

namespace kova {
namespace {

constexpr std::int64_t kServiceZoneSeconds = 28800;  // the service counts from UTC+8

struct Tables {
  std::array<std::string, 100> secDict;  // "00" to "99"
  std::array<std::string, 10> tenDict;   // "0" to "9"

  Tables() {
    // The braces list two characters, tens then units: 47 gives '4' and '7'.
    for (int n = 0; n < 100; ++n) secDict[n] = {static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)};
    for (int n = 0; n < 10; ++n) tenDict[n] = std::string(1, static_cast<char>('0' + n));
  }
};

const Tables& Cached() {
  // Built on the first call; the language makes concurrent first callers wait.
  static const Tables tables;
  return tables;
}

}  // namespace

std::string TimeUtil::TimeStamp() {
  // Whole seconds, truncated: the local clock's milliseconds are never negative after 1970.
  const std::int64_t localSeconds = platform::WallClock::Now().LocalMilliseconds() / 1000;
  return std::to_string(localSeconds - kServiceZoneSeconds);
}

std::string TimeUtil::GetTimeIntern(std::int32_t time) {
  // The index is unchecked, so this range test must stay: 7 gives "07", -5 falls through.
  if (time >= 0 && time <= 99) return Cached().secDict[time];
  return std::to_string(time);
}

std::string TimeUtil::GetNumIntern(std::int32_t num) {
  if (num >= 0 && num <= 9) return Cached().tenDict[num];
  // From 10 up, secDict's entries have no leading zero.
  if (num >= 10 && num <= 99) return Cached().secDict[num];
  return std::to_string(num);
}

}  // namespace kova
