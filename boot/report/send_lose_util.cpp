/*
 * Turns report field keys into values and writes them into a JSON record. UpdateValue asks
 * GetValue for each key; GetValue either computes the value afresh or goes through the cache, and
 * both ways end in GetMassValue, which calls the Compute table and turns an exception into an
 * empty string. The cache and the device value source live in one shared State, so the source
 * should be set before device fields are needed.
 */
#include "boot/report/send_lose_util.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <map>

#include <fmt/format.h>

#include "foundation/system_config.h"
#include "foundation/time_util.h"
#include "platform/app/application.h"
#include "platform/app/system_info.h"
#include "platform/app/wall_clock.h"

namespace kova {
namespace {

// Keys whose value is computed on each GetValue call. "version" and "main_version" are listed but
// "apk_version" is not, so the same AppVersion number is read fresh for the first two and cached
// for the third.
constexpr std::array<std::string_view, 19> kNotCacheKeys = {
    "memory", "disk_size", "remain_memory", "remain_disk_size", "mtime", "dt", "upf", "is_first", "role_id",
    "account_name", "server_id", "res_version", "ip", "version", "main_version", "time_diff", "launcher_pid",
    "via", "share_role_id"};

struct State {
  // std::less<> lets GetValue look up a string_view without building a std::string.
  std::map<std::string, std::string, std::less<>> cacheKV;
  SendLoseUtil::DeviceValueSource deviceValues;
};

State& S() {
  // Built on first use, so a caller does not depend on the initialisation order of globals in
  // other source files.
  static State state;
  return state;
}

std::string DeviceValue(std::string_view key) {
  if (!S().deviceValues) return "";
  try {
    return S().deviceValues(key);
  } catch (...) {
    return "";  // no Java side, or a query that raised
  }
}

// Accepts only text that from_chars consumes to the end and that fits 32 bits. "42" and "-5" give
// numbers and "007" gives 7; "12a" stops early, "3000000000" is out of range and "+5" has a sign
// from_chars does not take, so these three give nullopt and stay strings in the record.
std::optional<std::int32_t> WholeNumber(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::int32_t value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || stop != end) return std::nullopt;
  return value;
}

// An id that is empty or not a whole number is reported as "0", so the field always holds a
// number.
std::string ServerId() {
  const std::optional<std::int32_t> id = WholeNumber(SystemConfig::ServerID());
  return std::to_string(id.value_or(0));
}

// Local date with month and day padded to two digits: year 2024, month 3, day 7 gives
// "2024-03-07".
std::string Today() {
  const platform::LocalDateTime now = platform::WallClock::Now().local;
  return std::to_string(now.year) + "-" + SendLoseUtil::GetDateStr(now.month) + "-" + SendLoseUtil::GetDateStr(now.day);
}

bool Is(std::string_view key, std::initializer_list<std::string_view> names) {
  return std::find(names.begin(), names.end(), key) != names.end();
}

// The value table; it may raise, GetMassValue turns that into "".
std::string Compute(std::string_view key);

}  // namespace

// Members of the record that are not in the list stay as they are; an existing member under a
// listed key is overwritten.
void SendLoseUtil::UpdateValue(platform::Json& record, std::span<const std::string_view> keys) {
  for (const std::string_view key : keys) {
    const std::string value = GetValue(key);
    if (const std::optional<std::int32_t> number = WholeNumber(value)) {
      record[std::string(key)] = *number;
    } else {
      record[std::string(key)] = value;
    }
  }
}

std::string SendLoseUtil::GetValue(std::string_view key) {
  if (std::find(kNotCacheKeys.begin(), kNotCacheKeys.end(), key) != kNotCacheKeys.end()) {
    return GetValueByImmediately(key);
  }
  const auto it = S().cacheKV.find(key);
  // An empty cached value counts as a miss. A device field asked for before its source was set is
  // therefore computed again on the next use, while a non-empty value stays until
  // UpdateValueForCache or Reset.
  if (it != S().cacheKV.end() && !it->second.empty()) return it->second;
  return UpdateValueForCache(key);
}

std::string SendLoseUtil::GetValueByImmediately(std::string_view key) { return GetMassValue(key); }

// Recomputes even when a value is cached, and stores the result even when it is "", so a failed
// read replaces an earlier good value.
std::string SendLoseUtil::UpdateValueForCache(std::string_view key) {
  std::string value = GetMassValue(key);
  S().cacheKV[std::string(key)] = value;
  return value;
}

std::string SendLoseUtil::GetMassValue(std::string_view key) {
  try {
    return Compute(key);
  } catch (...) {
    return "";  // a value that cannot be read (the configuration not loaded, a query that raised)
  }
}

namespace {

// The first matching line wins. A key without a line gives "", the same result callers get for a
// value that could not be read.
std::string Compute(std::string_view key) {
  const platform::DeviceInfo& device = platform::SystemInfo::Get();
  const platform::PlatformKind kind = platform::Application::Platform();
  if (key == "is_first") return SystemConfig::IsFirstInstall() ? "1" : "0";
  if (key == "agent_id") return DeviceValue("agent_id");
  if (key == "server_id") return ServerId();
  if (Is(key, {"platform", "pf"})) return DeviceValue("pf");
  if (key == "device") return SystemConfig::deviceName();
  if (key == "device_id") return SystemConfig::deviceId();
  if (key == "imei") return kind == platform::PlatformKind::Android ? SystemConfig::deviceId() : "";
  if (key == "idfa") return kind == platform::PlatformKind::IOS ? SystemConfig::idfa() : "";
  if (key == "resolution") return SystemConfig::resolution();
  if (key == "os") return SystemConfig::operatingSystem();
  // "memeory" and "memory" are two separate keys: this one reads SystemConfig and is cached, the
  // other reads the device info on each use.
  if (key == "memeory") return std::to_string(SystemConfig::systemMemorySize());
  if (Is(key, {"apk_version", "version", "main_version"})) return std::to_string(SystemConfig::AppVersion());
  if (key == "res_version") return std::to_string(SystemConfig::ResVersion());
  if (key == "mac") return SystemConfig::macAddress();
  if (key == "ip") return SystemConfig::ipAddress();
  if (key == "device_name") return SystemConfig::mMachine();
  if (key == "memory") return std::to_string(device.systemMemorySize);
  if (key == "cpu_name") return device.processorType;
  if (key == "cpu_count") return std::to_string(device.processorCount);
  if (key == "cpu_frequency") return std::to_string(device.processorFrequency);
  if (Is(key, {"disk_size", "remain_memory", "remain_disk_size"})) return DeviceValue(key);
  if (key == "gd_device") return device.graphicsDeviceName;
  if (key == "gd_memory") return std::to_string(device.graphicsMemorySize);
  if (Is(key, {"gd_driver", "shader_level"})) return std::to_string(device.graphicsShaderLevel);
  if (key == "mtime") return TimeUtil::TimeStamp();
  if (Is(key, {"time_diff", "launcher_pid", "share_role_id", "sdt"})) return "0";
  if (key == "role_id") return SystemConfig::RoleId();
  if (key == "account_name") return SystemConfig::Account();
  if (key == "dt") return Today();
  // The configured value takes precedence; the device source's "pf" stands in only while it is
  // empty.
  if (key == "upf") return SystemConfig::upf().empty() ? DeviceValue("pf") : SystemConfig::upf();
  if (Is(key, {"res_host", "router"})) return SystemConfig::GetSysCfg("Router");
  return "";  // via, first_install, sn, user_agent, pre_step, step, step_name, ...
}

}  // namespace

std::string SendLoseUtil::GetDateStr(std::int32_t n) { return n <= 9 ? "0" + std::to_string(n) : std::to_string(n); }

// Leaves the cache alone: fields cached as "" pick up the new source on their next use, but
// non-empty values from an earlier source remain.
void SendLoseUtil::SetDeviceValueSource(DeviceValueSource source) { S().deviceValues = std::move(source); }

void SendLoseUtil::Reset() { S() = State{}; }

}  // namespace kova
