// SendLoseUtil: the values of the report fields, by key, with a per-run cache; keys in the
// no-cache list are computed on every use. Building a value never fails: a device value that
// cannot be read becomes "". Main thread.
// Device values of the platform bridge (agent id, platform number, storage and memory sizes)
// come through one source slot, filled by InstallLossReporter (PFMgr, PlatFormInfo); "" until.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "platform/json.h"

namespace kova {

class SendLoseUtil {
 public:
  // Sets each key's member of `record`, in order: a JSON number when the value is a whole
  // decimal number within 32 bits, else a JSON string.
  static void UpdateValue(platform::Json& record, std::span<const std::string_view> keys);
  static std::string GetValue(std::string_view key);
  static std::string GetValueByImmediately(std::string_view key);
  static std::string UpdateValueForCache(std::string_view key);
  static std::string GetMassValue(std::string_view key);
  static std::string GetDateStr(std::int32_t n);

  // The device bridge's values, asked by key: "agent_id" (PFMgr.GetAgentId), "pf" (PFMgr.GetPfNum),
  // "disk_size", "remain_memory", "remain_disk_size" (PlatFormInfo's sizes). A source that
  // raises gives "".
  using DeviceValueSource = std::function<std::string(std::string_view key)>;
  static void SetDeviceValueSource(DeviceValueSource source);

  // Empty cache, no device source (tests).
  static void Reset();
};

}  // namespace kova
