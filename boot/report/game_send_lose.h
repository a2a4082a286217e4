// GameSendLose: the loss reporter. It builds the event-log documents (step, activation,
// resource-error and SDK-login records) on the main thread and queues them with the report
// sender, which posts each sender key once per run. It never fails towards its callers: a
// missing step name is " ", a missing value "" or "0", a missing server clock "0000-00-00".
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/app/wall_clock.h"
#include "platform/json.h"

namespace kova {

class GameSendLose {
 public:
  using GetServerTime = std::function<std::int32_t()>;  // unix seconds of the game server
  using StepTable = std::map<std::string, std::string>;

  // One step record; `type` "loseCode" adds "step" and its "step_name", any other type only
  // "step_name" holding `step`. Sender key: the step code.
  static void SendLose(const std::string& step, const std::optional<platform::Json>& json, const std::string& type);
  static void SendDeviceLog();                                                  // sender key "1"
  static void SendHttpLog(const std::string& res_path, const std::string& res_msg);  // sender key "2"
  static void SendSdkLog();                                                     // sender key "10001"

  // Installs the table itself (later changes to it are seen), replacing the previous one.
  static void SetSendLoseDic(std::shared_ptr<StepTable> table);
  // The scripts' form: a copy of their table.
  static void SetSendLoseDicCopy(const StepTable& table);
  static std::string GetStepNameByStep(const std::string& step);

  // The server clock sources, a delegate list: the last one added answers.
  static std::int32_t AddgetServerTime(GetServerTime source);  // a handle for the removal
  static void RemovegetServerTime(std::int32_t handle);
  // The server clock's local date "yyyy-MM-dd", "0000-00-00" without a source or a time > 0.
  static std::string GetSTD();
  static platform::LocalDateTime GetTime(std::int64_t unixSeconds);

  static void Reset();  // first use again, no table, no sources (tests)
};

}  // namespace kova
