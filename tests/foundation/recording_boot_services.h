// A recording stand-in for boot's services: every step report, alert and SDK query in call
// order, and a settable SDK answer. Installs itself into BootServices when made and empties the
// slots when it goes.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/boot_services.h"

namespace kova::testing {

class RecordingBootServices {
 public:
  struct Report {
    std::string step;
    std::optional<platform::Json> json;
    std::string type;
  };
  struct Alert {
    std::string msg;
    std::function<void()> sure;
    std::function<void()> cancel;
    std::string sureLabel;
    std::string cancelLabel;
    bool onlySure = false;
    platform::TextAnchor align = platform::TextAnchor::UpperLeft;
  };

  RecordingBootServices() {
    BootServices::SetSendLose([this](const std::string& step, const std::optional<platform::Json>& json,
                                     const std::string& type) { reports.push_back({step, json, type}); });
    BootServices::SetShowAlert([this](const std::string& msg, std::function<void()> sure, std::function<void()> cancel,
                                      const std::string& sureLabel, const std::string& cancelLabel, bool onlySure,
                                      platform::TextAnchor align) {
      alerts.push_back({msg, std::move(sure), std::move(cancel), sureLabel, cancelLabel, onlySure, align});
    });
    BootServices::SetGetString([this](const std::string& callType, const std::string& jsonStr) {
      queries.emplace_back(callType, jsonStr);
      return sdkAnswer;
    });
  }
  ~RecordingBootServices() { BootServices::Reset(); }
  RecordingBootServices(const RecordingBootServices&) = delete;
  RecordingBootServices& operator=(const RecordingBootServices&) = delete;

  // The reported step codes in order.
  std::vector<std::string> Steps() const {
    std::vector<std::string> steps;
    for (const Report& report : reports) steps.push_back(report.step);
    return steps;
  }

  std::vector<Report> reports;
  std::vector<Alert> alerts;
  std::vector<std::pair<std::string, std::string>> queries;
  std::string sdkAnswer;
};

}  // namespace kova::testing
