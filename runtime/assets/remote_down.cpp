/*
 * Answers whether a bundle must be fetched and drives the download queue. StartDown begins a
 * cycle; from then on the end of one task calls AddTask for the next, so the cycle is carried by
 * the task callbacks. A finished file is moved into the resource directory, recorded in the
 * preferences and reported, while a failed one goes back into the queue. InitConfig comes first,
 * since the remote flag and the version in the URLs are read there.
 */
#include "runtime/assets/remote_down.h"

#include <algorithm>
#include <cctype>
#include <system_error>

#include "boot/update/http_mass_load.h"
#include "foundation/glog.h"
#include "foundation/loop_manager.h"
#include "foundation/system_config.h"
#include "platform/app.h"
#include "platform/core/exception.h"
#include "platform/engine/time.h"
#include "runtime/assets/loader_util.h"

namespace kova {

namespace {

using platform::Application;
using platform::Reachability;

std::int32_t SecondsSinceStart() { return static_cast<std::int32_t>(platform::Time::realtimeSinceStartup()); }

// Either letter case passes; CreateTask lowers it afterwards. The unsigned char parameter matters,
// because isxdigit is undefined for negative char values.
bool IsMd5(const std::string& md5) {
  return md5.size() == 32 && std::all_of(md5.begin(), md5.end(), [](unsigned char c) { return std::isxdigit(c) != 0; });
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

void RemoteDown::InitRemoteDown(std::function<void()> callBack) {
  InitConfig();
  if (!_isRemote && callBack) callBack();
}

void RemoteDown::InitConfig() {
  _downDir = SystemConfig::DownPath();
  _isRemote = SystemConfig::GetSysCfg("AppType") == "2";
  _appResVer = SystemConfig::GetSysCfg("ResVersion");
}

bool RemoteDown::IsNeedRemote(const std::string& abName) const { return _isRemote && !IsExists(abName); }

// Unlike IsNeedRemote this asks the bundle table and not the disk, so a name missing from the
// table answers false.
bool RemoteDown::CheckNeedRemote(const std::string& abName) const {
  const RemoteResVoPtr entry = Find(abName);
  return _isRemote && entry != nullptr && !entry->isFinish;
}

// The error_code overload does not throw: a failed query counts as a missing file.
bool RemoteDown::IsExists(const std::string& abName) const {
  std::error_code error;
  return std::filesystem::exists(GetAbFilePath(abName), error);
}

std::string RemoteDown::GetAbFilePath(const std::string& abName) const { return SystemConfig::ResPathPackOut() + "/" + abName; }

std::string RemoteDown::GetRemoteUrl(const std::string& abName) const {
  return SystemConfig::resStaticAddr() + "/" + abName + "?v=" + _appResVer;
}

// The duplicate check covers this priority alone, so one entry can wait at two priorities; AddTask
// drops the second once the first has arrived.
void RemoteDown::FirstDown(const std::string& abName, std::int32_t priority) {
  const RemoteResVoPtr entry = Find(abName);
  if (entry == nullptr) return;
  std::lock_guard guard(_lockObj);
  if (!_downQueue.IsInPriorityQueue(priority, entry)) _downQueue.Enqueue(entry, priority);
}

void RemoteDown::StartDown() {
  if (_downQueue.Count() > 0) AddTask();
  HttpMassLoad::Resume();
  if (_startTime == 0) _startTime = SecondsSinceStart();
}

void RemoteDown::PauseDown() { HttpMassLoad::Pause(); }
bool RemoteDown::IsPause() const { return HttpMassLoad::IsPauseState(); }

bool RemoteDown::IsWiFi() const { return Application::InternetReachability() == Reachability::LocalNetwork; }
bool RemoteDown::IsDataNetWork() const { return Application::InternetReachability() == Reachability::CarrierData; }
bool RemoteDown::IsNeedTips() const { return IsDataNetWork() && _isRemote; }
bool RemoteDown::IsNetReachable() const { return Application::InternetReachability() == Reachability::NotReachable; }

// Loops past entries that are finished or rejected, and returns true only after handing a task to
// HttpMassLoad. Rejected entries are not queued again, unlike failed downloads.
bool RemoteDown::AddTask() {
  while (true) {
    RemoteResVoPtr entry;
    {
      // The lock ends before the entry is handled. A fail callback may call FirstDown, which takes
      // the same non-recursive mutex and would deadlock if it were still held.
      std::lock_guard guard(_lockObj);
      if (_downQueue.Count() == 0) return false;
      entry = _downQueue.Dequeue();
    }
    if (entry->isFinish) continue;
    if (!ResolveTarget(entry->abName)) {
      FailWithoutDownload(*entry, "资源名非法，拒绝下载：");
      continue;
    }
    if (!IsMd5(entry->md5)) {
      FailWithoutDownload(*entry, "资源MD5非法，拒绝下载：");
      continue;
    }
    HttpMassLoad::Load(CreateTask(*entry));
    return true;
  }
}

std::shared_ptr<HttpLoaderVO> RemoteDown::CreateTask(const RemoteResVo& entry) {
  auto task = std::make_shared<HttpLoaderVO>();
  task->SetMainAndExtraUrl(GetRemoteUrl(entry.abName), "");
  task->SetLocalFileName(LocalFileName(entry.abName));
  task->md5 = Lower(entry.md5);
  task->mLab = entry.abName;
  task->onFail = [self = weak_from_this()](const std::shared_ptr<HttpLoaderVO>& failed) {
    if (auto owner = self.lock()) owner->CurTaskFail(failed);
  };
  // The task owns this callback, so a strong capture of the task would form a cycle and keep it
  // alive for good. The weak owner makes a late callback do nothing once the manager is gone.
  task->onComplete = [self = weak_from_this(), weak = std::weak_ptr<HttpLoaderVO>(task)] {
    auto owner = self.lock();
    auto done = weak.lock();
    if (owner && done) owner->CurDownComplete(done);
  };
  return task;
}

// Calls the callback directly on the calling thread, whereas CurTaskFail posts it to the main
// thread.
void RemoteDown::FailWithoutDownload(const RemoteResVo& entry, const std::string& why) {
  GLog::Error(why + entry.abName);
  if (_onceDownFailFun) _onceDownFailFun(entry.abName);
}

// The next entry is started before the failed one is queued again, so this AddTask call cannot
// pick the same queue entry straight back.
void RemoteDown::CurTaskFail(const std::shared_ptr<HttpLoaderVO>& task) {
  AddTask();
  const std::string label = task->mLab;
  if (const RemoteResVoPtr entry = Find(label)) {
    std::lock_guard guard(_lockObj);
    _downQueue.Enqueue(entry, kRetryPriority);
  }
  if (task->FailType == 2) {
    LoopManager::RunOnMainThread([] { RemoteDown::Instance()->CheckNet(); });
  }
  if (_onceDownFailFun) {
    // The callback and label are captured by value, so the posted call depends neither on the task
    // nor on a later change of the callback.
    LoopManager::RunOnMainThread([fun = _onceDownFailFun, label] { fun(label); });
  }
  // A new label starts at 0, so its failures count 1, 2, 3 and the third pauses the downloader.
  // Because the test is for equality, a fourth failure after StartDown has resumed it does not
  // pause it again.
  if (++_failDict[label] == kPauseAfterFailures) HttpMassLoad::Pause();
}

void RemoteDown::CheckNet() {
  if (IsNetReachable()) HttpMassLoad::Pause();
}

void RemoteDown::CurDownComplete(const std::shared_ptr<HttpLoaderVO>& task) {
  _totalSize += task->TotalSize();
  // The move comes first and throws on failure, so the entry is marked finished and its version
  // stored only when the file is in place.
  CopyToResDir(*task);
  // The callbacks below may throw. The catch starts the next download before passing the exception
  // on, so one bad callback does not stop the cycle.
  try {
    std::int32_t version = SystemConfig::ResVersion();
    if (const RemoteResVoPtr entry = Find(task->mLab)) {
      version = entry->version;
      entry->isFinish = true;
    }
    platform::PlayerPrefs::SetInt(task->mLab, version);
    _isChange = true;
    if (_onceDownOkFun) _onceDownOkFun(task->mLab);
    // With the initial total of 1, an empty queue reports 1 of 1, while three waiting entries give
    // -2, which is raised to 0.
    if (_processCallBack) _processCallBack(_totalRes, std::max(0, _totalRes - _downQueue.Count()));
  } catch (...) {
    AddTask();
    throw;
  }
  if (!AddTask()) DownComplete();
}

void RemoteDown::DownComplete() {
  if (_isChange) {
    platform::PlayerPrefs::Save();
    _isChange = false;
  }
  // This method is public and may be called while entries still wait; the preferences are then
  // saved, but the finish mark and the callback are left for later.
  if (_downQueue.Count() > 0) return;
  SystemConfig::SaveExtCfg("DownFinish", "1");
  if (_downCompleteFun) {
    try {
      _downCompleteFun();
    } catch (const std::exception& ex) {
      GLog::Error(std::string("---->lua error:") + ex.what(), true);
    }
  }
  _isFinish = true;
}

// With 100 stored, a start stamp of 20 and a current time of 50, it stores 130 and stamps 50. The
// new stamp keeps the same span from being counted twice.
void RemoteDown::CalcTime() {
  const std::int32_t now = SecondsSinceStart();
  platform::PlayerPrefs::SetInt("remoteDownTime", platform::PlayerPrefs::GetInt("remoteDownTime", 0) + now - _startTime);
  _startTime = now;
}

void RemoteDown::DownError() {
  if (_downError) _downError();
}

void RemoteDown::DownCompleteLoad(const std::shared_ptr<HttpLoaderVO>& task, std::function<void()> callback) {
  CopyToResDir(*task);
  if (callback) LoopManager::RunOnMainThread(std::move(callback));
}

// The name is joined to the root and normalised, then compared part by part. For the root
// /data/res, a target /data/res2/a is refused because res and res2 differ, although the text
// begins the same. A name resolving to the root itself is refused too.
std::optional<std::filesystem::path> RemoteDown::ResolveTarget(const std::string& abName) {
  if (!LoaderUtil::IsSafeBundleName(abName)) return std::nullopt;
  const std::filesystem::path root = std::filesystem::path(SystemConfig::ResPathPackOut()).lexically_normal();
  const std::filesystem::path target = (root / abName).lexically_normal();
  const auto [rootEnd, targetAt] = std::mismatch(root.begin(), root.end(), target.begin(), target.end());
  if (rootEnd != root.end() && !rootEnd->empty()) return std::nullopt;  // a trailing "/" leaves one empty part
  if (target == root) return std::nullopt;
  return target;
}

// Escaping the percent sign as well keeps different names apart: a/b becomes a%2Fb, while a name
// that is already a%2Fb becomes a%252Fb.
std::string RemoteDown::LocalFileName(const std::string& abName) {
  std::string name;
  for (char c : abName) {
    if (c == '%') {
      name += "%25";
    } else if (c == '/') {
      name += "%2F";
    } else {
      name += c;
    }
  }
  return name;
}

// The label is resolved again here, just before the move. The parent directories must exist before
// the rename, which does not create them and throws when it fails.
void RemoteDown::CopyToResDir(const HttpLoaderVO& task) {
  const std::optional<std::filesystem::path> target = ResolveTarget(task.mLab);
  if (!target) throw platform::InvalidOperationException("资源名非法，拒绝移动：" + task.mLab);
  CreateDirByFileName(*target);
  std::filesystem::rename(task.localPath(), *target);
}

void RemoteDown::CreateDirByFileName(const std::filesystem::path& file) {
  std::filesystem::create_directories(file.parent_path());
}

RemoteDown::RemoteResVoPtr RemoteDown::Find(const std::string& abName) const {
  auto it = _resDict.find(abName);
  return it == _resDict.end() ? nullptr : it->second;
}

}  // namespace kova
