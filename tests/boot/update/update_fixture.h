// UpdateFixture: the downloader's fixture with the local server as the update service
// ("Router"), the shipped configuration's versions, and recorders for the step reports, the
// alerts (their buttons can be pressed) and the loading screen. Diff packages are real zip
// archives made in the test and served with ranges.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "boot/device/java_ios_bridge.h"
#include "boot/update/update_manager.h"
#include "download_fixture.h"
#include "foundation/lang_util_first.h"
#include "platform/codec/zip_writer.h"

namespace kova::testing {

// Callbacks land in plain vectors and counters that a test reads between pumps, whereas the update
// handler runs on the server's threads.
class UpdateFixture : public DownloadFixture {
 protected:
  struct Alert {
    std::string msg;
    std::function<void()> sure;
    std::function<void()> cancel;
    bool onlySure = false;
  };

  void SetUp() override {
    // The base comes first because the configuration below needs the server's address.
    DownloadFixture::SetUp();
    UpdateManager::DestroyInstance();
    LoadUpdateConfig(true);
    BootServices::SetSendLose([this](const std::string& step, const std::optional<platform::Json>&, const std::string&) {
      steps.push_back(step);
    });
    BootServices::SetShowAlert([this](const std::string& msg, std::function<void()> sure, std::function<void()> cancel,
                                      const std::string&, const std::string&, bool onlySure, platform::TextAnchor) {
      // The button actions are stored, not run; the flow waits until a test calls Press().
      alerts.push_back({msg, std::move(sure), std::move(cancel), onlySure});
    });
    UpdateScreens screens;
    screens.setLoadLabel = [this](const std::string& text) { loadLabels.push_back(text); };
    screens.showCenterLabel = [this](const std::string& text) { centerLabels.push_back(text); };
    screens.hideCenterLabel = [this] { ++centerHides; };
    screens.showProgress = [this](float rate, const std::string& tip, float) { tips.push_back({rate, tip}); };
    screens.showBottom = [] {};
    screens.hideAlert = [this] { ++alertHides; };
    UpdateManager::SetScreens(std::move(screens));
    server_.Get("/client_api/GetAgentConfig.php", [this](const httplib::Request& request, httplib::Response& response) {
      {
        // The lock covers just the recording and is released before checkHandler runs, so that
        // handler may block or call CheckTargets().
        std::lock_guard guard(checkLock_);
        checkTargets_.push_back(request.target);
      }
      // A set checkHandler replaces the canned reply; the request's target is recorded either way.
      if (checkHandler) return checkHandler(request, response);
      response.set_content(reply, "application/json");
    });
  }
  void TearDown() override {
    // The screens capture this fixture, so the manager goes first and the real screens are put
    // back before the fixture dies.
    UpdateManager::DestroyInstance();
    JavaIosBridge::DestroyInstance();
    UpdateManager::SetScreens(UpdateScreens::Real());
    DownloadFixture::TearDown();
  }

  // An empty router means this fixture's own server; a child process passes its parent's address
  // instead.
  void LoadUpdateConfig(bool debug, const std::string& router = "") {
    LoadConfig(debug, R"(,"Router":")" + (router.empty() ? server_.Url("") : router) +
                          R"(","ResVersion":"3","AppType":"2","AppVersion":"100")");
    // Existing folders are left as they are, so loading the configuration again keeps files
    // already downloaded.
    std::filesystem::create_directories(SystemConfig::DownPath());
  }

  void Check() {
    UpdateManager::Instance()->CheckUpdate([this] { ++entered; });
  }
  std::vector<std::string> CheckTargets() {
    std::lock_guard guard(checkLock_);
    return checkTargets_;
  }
  bool Stepped(const std::string& step) const { return std::find(steps.begin(), steps.end(), step) != steps.end(); }
  // Presses the sure (or cancel) button of the last alert: it hides the alert, then runs.
  void Press(bool sure = true) {
    // A copy, because the action may show another alert, and growing the vector would destroy the
    // function while it runs.
    Alert alert = alerts.back();
    const auto& action = sure ? alert.sure : alert.cancel;
    // An alert may lack this button's action, and calling an empty std::function throws.
    if (action) action();
  }
  // The count is the total since the last clear, not the number of new alerts: after a
  // confirmation, the next one is 2.
  bool PumpUntilAlert(std::size_t count) {
    return Pump([&] { return alerts.size() >= count; });
  }

  // A zip archive of (name, text) entries, returned as bytes.
  std::string Zip(const std::vector<std::pair<std::string, std::string>>& entries) {
    // The counter gives each archive its own name, so one test can build several.
    const auto path = zips_.Path() / ("z" + std::to_string(++zipCount_) + ".zip");
    platform::ZipWriter writer(path);
    for (const auto& [name, text] : entries) writer.AddFile(name, text);
    // A zip's directory stands at its end, so the archive has to be closed before its bytes are
    // read.
    writer.Close();
    return Read(path.string());
  }

  // Read on a server thread when a check arrives, so set it before the call that sends the
  // request.
  std::string reply;
  std::function<void(const httplib::Request&, httplib::Response&)> checkHandler;
  std::vector<std::string> steps;
  std::vector<Alert> alerts;
  std::vector<std::string> loadLabels;
  std::vector<std::string> centerLabels;
  // Progress rate and its text, in the order shown; the last pair is the latest state.
  std::vector<std::pair<float, std::string>> tips;
  int centerHides = 0;
  int alertHides = 0;
  int entered = 0;

 private:
  std::mutex checkLock_;
  std::vector<std::string> checkTargets_;
  platform::testing::TempFolder zips_;
  int zipCount_ = 0;
};

}  // namespace kova::testing
