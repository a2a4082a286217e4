// RemoteDown: the scripts' manager of on-demand remote bundles ("C_RemoteDown"): whether the
// package is a remote one (shipped "AppType" "2"), where a bundle lives on the server and on the
// device, the network state, and a download cycle of queued bundles over HttpMassLoad. Main thread.
// The cycle is idle in the client: nothing fills the bundle table, so FirstDown queues nothing.
// IsNetReachable answers true when there is NO network (the scripts rely on the inverted answer).
// A bundle whose name is unsafe or does not resolve below ResPathPackOut, or whose md5 is not 32
// hexadecimal digits, fails without downloading (an Error line and the one-bundle fail callback).
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "boot/update/http_loader_vo.h"
#include "foundation/containers/priority_queue.h"
#include "foundation/single.h"
#include "runtime/assets/remote_res_vo.h"

namespace kova {

class RemoteDown : public Single<RemoteDown>, public std::enable_shared_from_this<RemoteDown> {
 public:
  using RemoteResVoPtr = std::shared_ptr<RemoteResVo>;
  using ProcessFun = std::function<void(std::int32_t total, std::int32_t done)>;
  using NameFun = std::function<void(std::string abName)>;

  // Priority of a bundle queued again after a failed attempt.
  static constexpr std::int32_t kRetryPriority = 100;
  // Failures of one bundle after which the whole downloader pauses.
  static constexpr std::int32_t kPauseAfterFailures = 3;

  RemoteDown() = default;

  // Reads the configuration; calls `callBack` at once unless the package is remote.
  void InitRemoteDown(std::function<void()> callBack);
  void InitConfig();
  bool IsRemote() const { return _isRemote; }
  bool IsNeedRemote(const std::string& abName) const;
  bool CheckNeedRemote(const std::string& abName) const;
  bool IsExists(const std::string& abName) const;
  std::string GetAbFilePath(const std::string& abName) const;
  std::string GetRemoteUrl(const std::string& abName) const;

  // Queues a known bundle at `priority` unless it waits there already; nothing for an unknown one.
  void FirstDown(const std::string& abName, std::int32_t priority);
  // Starts the next download when any waits, resumes the downloader, stamps the start time once.
  void StartDown();
  void RestartDown() { StartDown(); }
  void PauseDown();
  bool IsPause() const;
  bool IsFinish() const { return _isFinish; }
  double GetRate() const { return 0; }
  double GetDownTotalSize() const { return 0; }

  bool IsWiFi() const;
  bool IsDataNetWork() const;
  bool IsNeedTips() const;
  bool IsNetReachable() const;

  bool AgreeDown() const { return _agreeDown; }
  void SetAgreeDown(bool value) { _agreeDown = value; }

  void AddProcessFun(ProcessFun fun) { _processCallBack = std::move(fun); }
  void AddDownCompletFun(std::function<void()> fun) { _downCompleteFun = std::move(fun); }
  void AddOnceDownCompletFun(NameFun fun) { _onceDownOkFun = std::move(fun); }
  void AddOnceDownFail(NameFun fun) { _onceDownFailFun = std::move(fun); }
  void AddDownErrorFun(std::function<void()> fun) { _downError = std::move(fun); }

  // The end of a cycle: saves the preferences, and once the queue is empty writes "DownFinish",
  // calls the completion callback (guarded) and marks the cycle finished.
  void DownComplete();
  // Adds the seconds since the start stamp to the preference "remoteDownTime" and stamps again.
  void CalcTime();
  void DownError();
  // Moves the task's file into place, then posts `callback` to the main thread.
  void DownCompleteLoad(const std::shared_ptr<HttpLoaderVO>& task, std::function<void()> callback);

  // The bundle's place below ResPathPackOut, or none for a name that would leave it.
  static std::optional<std::filesystem::path> ResolveTarget(const std::string& abName);
  // The task's local file name: the whole bundle name with "%" and "/" escaped.
  static std::string LocalFileName(const std::string& abName);

 private:
  friend struct RemoteDownTesting;  // tests fill the bundle table

  // Starts the next waiting bundle; false when none was started (the queue is drained).
  bool AddTask();
  std::shared_ptr<HttpLoaderVO> CreateTask(const RemoteResVo& entry);
  void FailWithoutDownload(const RemoteResVo& entry, const std::string& why);
  void CurTaskFail(const std::shared_ptr<HttpLoaderVO>& task);
  void CheckNet();
  void CurDownComplete(const std::shared_ptr<HttpLoaderVO>& task);
  void CopyToResDir(const HttpLoaderVO& task);
  static void CreateDirByFileName(const std::filesystem::path& file);
  RemoteResVoPtr Find(const std::string& abName) const;

  KvEngine::Tools::PriorityQueue<RemoteResVoPtr> _downQueue;
  std::map<std::string, RemoteResVoPtr> _resDict;
  std::map<std::string, std::int32_t> _failDict;
  std::int32_t _totalRes = 1;
  mutable std::mutex _lockObj;
  ProcessFun _processCallBack;
  std::function<void()> _downCompleteFun;
  std::function<void()> _downError;
  NameFun _onceDownOkFun;
  NameFun _onceDownFailFun;
  bool _isFinish = true;
  inline static std::string _appResVer;
  std::string _downDir;
  bool _isRemote = false;
  bool _agreeDown = true;
  bool _isChange = false;
  std::int64_t _totalSize = 0;
  std::int32_t _startTime = 0;
};

}  // namespace kova
