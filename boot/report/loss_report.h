// LossReport: the event-log document {"headers": {app_id, log_type, app_key, v}, "logs": [one
// record]} and the key lists of its four record kinds (step, activation, resource error, SDK
// login). Members keep the order in which they were first set. Pure functions, main thread
// (the application key comes from the signing settings, "" before they are loaded).
#pragma once

#include <array>
#include <string_view>

#include "platform/json.h"

namespace kova {

class LossReport {
 public:
  static constexpr int kAppId = 21;
  static constexpr std::string_view kStepLog = "log_client_loss";
  static constexpr std::string_view kActivationLog = "log_activation";
  static constexpr std::string_view kResourceErrorLog = "log_load_res_error";
  static constexpr std::string_view kSdkLoginLog = "log_sdk_login";

  static platform::Json Header(std::string_view logType);
  static platform::Json Wrap(const platform::Json& header, platform::Json record);

  static constexpr std::array<std::string_view, 30> kStepRecordKeys = {
      "agent_id", "server_id", "mac", "os", "device_name", "memory", "remain_memory", "cpu_name",
      "cpu_count", "cpu_frequency", "disk_size", "remain_disk_size", "gd_device", "gd_memory", "gd_driver",
      "shader_level", "mtime", "pf", "account_name", "version", "ip", "first_install", "role_id",
      "resolution", "launcher_pid", "device_id", "idfa", "imei", "main_version", "upf"};
  // "memeory" is spelt so, and is not "memory".
  static constexpr std::array<std::string_view, 19> kActivationKeys = {
      "agent_id", "server_id", "platform", "device", "device_id", "idfa", "imei", "resolution", "os", "memeory",
      "remain_memory", "is_first", "apk_version", "account_name", "res_version", "mac", "ip", "mtime", "dt"};
  static constexpr std::array<std::string_view, 13> kResourceErrorKeys = {
      "agent_id", "server_id", "platform", "os", "device_id", "idfa", "imei", "account_name", "role_id",
      "res_host", "version", "mtime", "ip"};
  static constexpr std::array<std::string_view, 37> kSdkLoginKeys = {
      "agent_id", "server_id", "mac", "os", "device_name", "memory", "remain_memory", "cpu_name",
      "cpu_count", "cpu_frequency", "disk_size", "remain_disk_size", "gd_device", "gd_memory", "gd_driver",
      "shader_level", "mtime", "pf", "account_name", "version", "ip", "is_first", "time_diff",
      "first_install", "role_id", "resolution", "launcher_pid", "device_id", "idfa", "imei", "main_version",
      "upf", "sn", "user_agent", "pre_step", "share_role_id", "via"};
};

}  // namespace kova
