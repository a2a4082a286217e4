// UpdateManager: keeps the downloaded resources current before the game starts: the signed
// update check and its reply, diff packages (confirmed, downloaded, MD5-checked against the
// reply's "sign", unzipped over the resource folder in "UpdateList" order), the whole-package
// road and the network watchdog. Each check has an identity: outcomes of an earlier check, and
// a second outcome of the same one, are ignored. The enter-game action runs once per successful
// flow; refusing a prompt quits. Release builds accept only https addresses. Main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "boot/update/http_loader_vo.h"
#include "boot/update/update_reply.h"
#include "boot/update/update_screens.h"
#include "foundation/single.h"
#include "platform/json.h"

namespace kova {

class UpdateManager : public Single<UpdateManager> {
 public:
  static constexpr const char* CODE_DIFF = "302";
  static constexpr const char* CODE_APP = "301";
  static constexpr const char* PKG_TYPE_ALL = "1";
  static constexpr const char* PKG_TYPE_HALF = "2";
  static constexpr float kLabelPeriod = 0.5f;      // seconds between the checking label's dots
  static constexpr float kResendDelay = 30.0f;     // seconds before the check is sent once more
  static constexpr float kWatchdogPeriod = 10.0f;  // seconds between two watchdog ticks
  static constexpr float kStallLimit = 30.0f;      // seconds without progress the watchdog accepts

  UpdateManager();

  // Starts (or starts again) the update check and returns at once.
  void CheckUpdate(std::function<void()> enterGame);
  // A byte count as "2KB" or "1.5MB" (halves to even).
  static std::string AutoKbOrMb(double kb);

  // The screens the flow drives (UpdateScreens::Real() until set).
  static void SetScreens(UpdateScreens screens);
  // The identity of the current check (tests).
  std::uint64_t CheckId() const { return _checkId; }
  void OnDestroy();

 private:
  struct Package {
    std::shared_ptr<HttpLoaderVO> task;
    std::string recordedPath;    // the task's local path when it was queued
    std::string downloadedPath;  // the file the download wrote (the second address may differ)
    std::string sign;            // lower-case
    std::int32_t version = 0;
    bool downloaded = false;
    bool unzipped = false;
  };

  // ---- check and reply ----
  void DelOldRes();
  void UpdateCenterLabel();
  void HideCenterLabel();
  void StartCheck(const std::string& url);
  void SendCheck(std::uint64_t id);
  void CheckReturn(std::uint64_t id, const platform::Json& jsonData);
  void CheckError(std::uint64_t id);
  void ShowCheckFailure();
  void CallEnterGame();
  // Runs `action` on this manager when check `id` is still the current one.
  static std::function<void()> ForCheck(std::uint64_t id, std::function<void(UpdateManager&)> action);
  void Retry();
  static void Quit();
  // Reports a funnel step to the loss reporter.
  static void Step(const char* step);
  // The two-button alert of the flow: sure GetLang("确定"), cancel GetLang("取消").
  static void Ask(const std::string& text, std::function<void()> sure, std::function<void()> cancel);
  static UpdateScreens& Screens();
  // A required field's value; an empty one shows the JSON error alert for `name`, reporting
  // `where` (the reply or its list entry), and the flow goes on with the empty text.
  static const std::string& Required(const std::string& value, const char* name, const platform::Json& where);

  // ---- diff packages ----
  // `jsonData` is the reply as it came (for the JSON error reports), `reply` what it holds.
  void CheckDiffNetWork(const platform::Json& jsonData, const UpdateReply& reply);
  void DownDiffPackage(const platform::Json& jsonData, const UpdateReply& reply);
  void OnDiffPackageItemComplete(std::size_t index);
  void UnZipNext();
  void UnZipFile(std::size_t index);
  void OnUnzipped(std::size_t index);
  void PackageCheckFailed(const std::string& path);
  void OnDiffPackageAllComplete();
  void DiffPackageError();
  void OnProgress(float rate, const std::string& slab, const std::string& size);

  // ---- whole package ----
  void InstallIpa(const std::string& ipaFilePath);
  void CheckAppNetWork(const platform::Json& jsonData, const UpdateReply& reply);
  std::string GetNewPacketName(const platform::Json& jsonData, const UpdateReply& reply);
  void DownApp(const platform::Json& jsonData, const UpdateReply& reply);
  void AppDownComplete(const std::string& path);
  void InstallApk(const std::string& apkFilePath);
  void AppDownError();
  void ShowStorePrompt();

  // ---- watchdog ----
  void StartLoopCheckNetWork();
  void CloseLoopCheckNetWork();
  void CheckNetWork();

  // An address the build accepts: https, or also http in debug builds.
  static bool IsAllowedAddress(const std::string& url);

  std::function<void()> _enterGame;
  bool _checkReturnState = false;
  std::uint64_t _checkId = 0;
  std::string _curUrl;
  std::int32_t _updateTime = 0;
  std::string _appStoreURL;
  std::vector<Package> _packages;  // in "UpdateList" order
  std::size_t _nextUnzip = 0;
  bool _unzipping = false;
  bool _downLoadErrorFlag = false;
  std::int32_t _totalSize = 0;
  std::string _downFileName;
  inline static float _lastUpdateTime = 0;
};

}  // namespace kova
