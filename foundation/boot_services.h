// The foundation library's calls into boot and update, as seams that boot fills at start-up (the
// foundation never includes a boot header): step reports to the loss reporter, the modal alert
// and the SDK bridge's text query. Until a slot is filled it does nothing (the query answers "").
// Fill and call on the main thread. The fourth service, the routine host, is SystemConfig::main.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/json.h"
#include "platform/ui/text_generator.h"

namespace kova {

class BootServices {
 public:
  // GameSendLose.SendLose(step, json, type): queues one start-up step report; each step code is
  // sent once per run (the reporter drops repeats). Returns at once.
  using SendLoseSlot =
      std::function<void(const std::string& step, const std::optional<platform::Json>& json, const std::string& type)>;
  // Single<SystemAlert>.Instance.Show(msg, sure, cancel, sureLabel, cancelLabel, onlySure, align):
  // shows the modal alert in front of everything, replacing what an earlier call showed.
  using ShowAlertSlot = std::function<void(const std::string& msg, std::function<void()> sure,
                                           std::function<void()> cancel, const std::string& sureLabel,
                                           const std::string& cancelLabel, bool onlySure, platform::TextAnchor align)>;
  // SDKInterface.Instance.GetString(callType, jsonStr): the platform SDK's text answer; "" where
  // there is no SDK side or its call failed.
  using GetStringSlot = std::function<std::string(const std::string& callType, const std::string& jsonStr)>;

  static void SetSendLose(SendLoseSlot slot);
  static void SetShowAlert(ShowAlertSlot slot);
  static void SetGetString(GetStringSlot slot);

  static void SendLose(const std::string& step, const std::optional<platform::Json>& json, const std::string& type);
  static void ShowAlert(const std::string& msg, std::function<void()> sure, std::function<void()> cancel,
                        const std::string& sureLabel, const std::string& cancelLabel, bool onlySure,
                        platform::TextAnchor align);
  static std::string GetString(const std::string& callType, const std::string& jsonStr);

  // Every slot empty again (tests).
  static void Reset();
};

}  // namespace kova
