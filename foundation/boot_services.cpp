/*
 * Keeps three replaceable callbacks in one function-local static and forwards each service call to
 * its slot, checking first that the slot is filled.
 */
#include "foundation/boot_services.h"

#include <utility>

namespace kova {
namespace {

struct Slots {
  BootServices::SendLoseSlot sendLose;
  BootServices::ShowAlertSlot showAlert;
  BootServices::GetStringSlot getString;
};

Slots& S() {
  // Built on first use, so a setter may run during static initialization without depending on the
  // order of source files.
  static Slots slots;
  return slots;
}

}  // namespace

void BootServices::SetSendLose(SendLoseSlot slot) { S().sendLose = std::move(slot); }
void BootServices::SetShowAlert(ShowAlertSlot slot) { S().showAlert = std::move(slot); }
void BootServices::SetGetString(GetStringSlot slot) { S().getString = std::move(slot); }

void BootServices::SendLose(const std::string& step, const std::optional<platform::Json>& json,
                            const std::string& type) {
  if (S().sendLose) S().sendLose(step, json, type);
}

void BootServices::ShowAlert(const std::string& msg, std::function<void()> sure, std::function<void()> cancel,
                             const std::string& sureLabel, const std::string& cancelLabel, bool onlySure,
                             platform::TextAnchor align) {
  // With the slot empty, neither `sure` nor `cancel` runs, so a caller must not count on one of
  // them.
  if (S().showAlert) S().showAlert(msg, std::move(sure), std::move(cancel), sureLabel, cancelLabel, onlySure, align);
}

std::string BootServices::GetString(const std::string& callType, const std::string& jsonStr) {
  return S().getString ? S().getString(callType, jsonStr) : std::string();
}

// Also destroys the stored callables and what they captured.
void BootServices::Reset() { S() = Slots{}; }

}  // namespace kova
