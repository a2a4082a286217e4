// TimeUtil: the time stamp of signed requests and the cached number texts of the logger's time
// text. Any thread: the tables are built once, before first use, and never change.
#pragma once

#include <cstdint>
#include <string>

namespace kova {

class TimeUtil {
 public:
  // The local wall-clock date and time counted as whole seconds since 1970-01-01 00:00:00 as
  // if that clock were UTC, minus 28800, in decimal. On a device eight hours ahead of UTC this
  // is the Unix time; elsewhere it is off by the zone's distance from UTC+8, as the service expects.
  static std::string TimeStamp();
  // "00" to "99" for 0 to 99, else the plain decimal text (negative values included). The
  // cached texts are short enough to be copied without allocating.
  static std::string GetTimeIntern(std::int32_t time);
  // "0" to "9", then "10" to "99", else the plain decimal text.
  static std::string GetNumIntern(std::int32_t num);
};

}  // namespace kova
