/*
 * Keeps a wait list, a pool of one loader and a map of download groups in one lazily built state,
 * and moves tasks between them. Load puts a task in a group and on the wait list, the frame
 * callback hands the front task to a free loader, and the loader reports back through
 * OnLoadComplet or OnLoadError. Those free the loader first, then either queue the same task again
 * or take its whole group out of the map and run the callbacks.
 */
#include "boot/update/http_mass_load.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <vector>

#include "foundation/callback.h"
#include "foundation/file_utils.h"
#include "foundation/glog.h"
#include "foundation/loop_manager.h"
#include "platform/app.h"

namespace kova {

namespace {

using Task = std::shared_ptr<HttpLoaderVO>;
using Loader = std::shared_ptr<HttpLoader>;

struct State {
  std::mutex pauseLock;
  bool isPause = false;
  std::vector<Loader> pool;
  std::vector<Loader> inUse;
  std::map<std::string, std::vector<Task>> urlMap;
  std::vector<Task> waitList;
};

State* state = nullptr;

void OnChecking();

// The first call builds the state, its single loader and the frame callback that drives the queue,
// so even a plain query such as IsPauseState sets these up.
State& S() {
  if (state == nullptr) {
    state = new State();
    state->pool.push_back(std::make_shared<HttpLoader>([](const Loader& loader, bool finished) {
      if (finished) {
        HttpMassLoad::OnLoadComplet(loader);
      } else {
        HttpMassLoad::OnLoadError(loader);
      }
    }));
    LoopManager::AddToFrame(Key("HttpMassLoad"), MakeCallback("HttpMassLoad", "OnChecking", [] { OnChecking(); }));
  }
  return *state;
}

// A negative level keeps the level the task already has. isOnlyAdd is for retries: the task is
// still in its group, so grouping it again would make it join itself and return without being
// queued.
void AddWaitVO(const Task& vo, std::int32_t level, bool isOnlyAdd) {
  State& s = S();
  if (level >= 0) vo->level = level;
  if (!isOnlyAdd) {
    // The key is fixed at queueing time, so TakeShared finds the group even if url() returns
    // another address later.
    vo->shareKey = vo->url();
    auto shared = s.urlMap.find(vo->shareKey);
    if (shared != s.urlMap.end()) {
      shared->second.push_back(vo);
      return;
    }
    s.urlMap[vo->shareKey] = {vo};
  }
  const bool waiting = std::any_of(s.waitList.begin(), s.waitList.end(),
                                   [&](const Task& other) { return other->url() == vo->url(); });
  if (!waiting) s.waitList.push_back(vo);
}

// Lower levels start first: tasks queued with levels 2, 0, 2 run as 0, then the first 2, then the
// second.
void OnChecking() {
  State& s = S();
  if (s.isPause || s.pool.empty() || s.waitList.empty()) return;
  // Stable: among equal levels the task queued first (or re-queued first) starts first.
  std::stable_sort(s.waitList.begin(), s.waitList.end(), [](const Task& a, const Task& b) { return a->level < b->level; });
  while (!s.pool.empty() && !s.waitList.empty()) {
    Task task = s.waitList.front();
    s.waitList.erase(s.waitList.begin());
    Loader loader = s.pool.front();
    s.pool.erase(s.pool.begin());
    // The loader is listed in inUse before Load, so a result reported during that call finds it
    // where DisposeOne expects it.
    s.inUse.push_back(loader);
    loader->Load(task);
  }
}

void DisposeOne(const Loader& loader) {
  State& s = S();
  loader->Dispose();
  s.inUse.erase(std::remove(s.inUse.begin(), s.inUse.end(), loader), s.inUse.end());
  if (std::find(s.pool.begin(), s.pool.end(), loader) == s.pool.end()) s.pool.push_back(loader);
}

// The group leaves the map before callbacks run, so a callback that loads the same address starts
// a new group instead of joining the finished one. An unknown key, as after Clear, gives an empty
// list.
std::vector<Task> TakeShared(const Task& task) {
  State& s = S();
  auto entry = s.urlMap.find(task->shareKey);
  if (entry == s.urlMap.end()) return {};
  std::vector<Task> tasks = std::move(entry->second);
  s.urlMap.erase(entry);
  return tasks;
}

}  // namespace

void HttpMassLoad::Load(std::shared_ptr<HttpLoaderVO> vo) { AddWaitVO(vo, -999, false); }

void HttpMassLoad::Load(const std::string& url, std::function<void()> onComplete,
                        HttpLoaderVO::ProgressAction onProgress, HttpLoaderVO::FailAction onFail, std::int32_t level) {
  if (url.empty()) return;
  if (HttpLoaderVO::FileNameOf(url).find('.') == std::string::npos) GLog::Error("加载" + url + "没有后缀名");
  auto task = std::make_shared<HttpLoaderVO>();
  task->onComplete = std::move(onComplete);
  task->onProgress = std::move(onProgress);
  task->onFail = std::move(onFail);
  task->level = level;
  task->SetMainAndExtraUrl(url, "");
  AddWaitVO(task, -999, false);
}

// The pause flag is left alone, so a paused queue stays paused after being emptied.
void HttpMassLoad::Clear() {
  State& s = S();
  GLog::Info("清除下载");
  s.urlMap.clear();
  s.waitList.clear();
  for (const Loader& loader : s.inUse) {
    loader->Dispose();
    s.pool.push_back(loader);
  }
  s.inUse.clear();
}

void HttpMassLoad::Pause() {
  State& s = S();
  std::lock_guard guard(s.pauseLock);
  GLog::Info("暂停下载");
  s.isPause = true;
  // Loaders stay in inUse rather than going back to the pool, which is how Resume knows what to
  // restart.
  for (const Loader& loader : s.inUse) loader->Dispose();
}

void HttpMassLoad::Resume() {
  State& s = S();
  std::lock_guard guard(s.pauseLock);
  GLog::Info("恢复下载");
  s.isPause = false;
  for (const Loader& loader : s.inUse) {
    if (loader->vo) loader->Load(loader->vo);
  }
}

bool HttpMassLoad::IsPauseState() { return S().isPause; }

std::int32_t HttpMassLoad::UseCout() { return static_cast<std::int32_t>(S().inUse.size()); }

void HttpMassLoad::OnLoadComplet(const std::shared_ptr<HttpLoader>& loader) {
  const Task task = loader->vo;
  if (!task->DownCompleteCheckMd5()) {
    // With the bad file gone, the retry cannot continue from it; the mismatch then counts as a
    // failed attempt like any other.
    FileUtils::DelFile(task->localPath());
    OnLoadError(loader);
    return;
  }
  DisposeOne(loader);
  for (const Task& shared : TakeShared(task)) {
    GLog::Info("下载完毕：" + shared->localPath());
    if (!shared->onComplete) continue;
    // Exceptions are caught per task, so one throwing callback does not keep the rest of the group
    // from being told.
    try {
      shared->onComplete();
    } catch (const std::exception& e) {
      GLog::Error(std::string("下载回调报错") + e.what());
    }
  }
}

// Works in three stages: spend a try on the current address, else switch to the second one with
// fresh tries, else fail the group. The first two keep the group in the map, so later joiners
// still share the result.
void HttpMassLoad::OnLoadError(const std::shared_ptr<HttpLoader>& loader) {
  const Task task = loader->vo;
  DisposeOne(loader);
  if (task->IsCheckTryTimesOk()) {
    task->ReduceTryTimes();
    AddWaitVO(task, task->level, true);
    GLog::Warning("CDN下载失败");
    return;
  }
  if (task->ChangeToExtraUrl()) {
    GLog::Warning("切换到辅助CDN下载");
    task->ResetTryTimes();
    AddWaitVO(task, task->level, true);
    return;
  }
  GLog::Warning("下载文件失败，不再下载这个文件了：" + task->url());
  // Every task that shared the download fails with it, in the order they were queued.
  std::vector<Task> tasks = TakeShared(task);
  // Without a group under the key, the task still reports its own failure.
  if (tasks.empty()) tasks.push_back(task);
  for (const Task& shared : tasks) {
    if (!shared->onFail) continue;
    try {
      shared->onFail(shared);
    } catch (const std::exception& e) {
      GLog::Error(std::string("下载回调报错") + e.what());
    }
  }
}

bool HttpMassLoad::IsDataNetWork() {
  return platform::Application::InternetReachability() == platform::Reachability::CarrierData;
}

bool HttpMassLoad::IsWiFi() {
  return platform::Application::InternetReachability() == platform::Reachability::LocalNetwork;
}

bool HttpMassLoad::IsNetReachable() {
  return platform::Application::InternetReachability() == platform::Reachability::NotReachable;
}

void HttpMassLoad::Reset() {
  if (state == nullptr) return;
  for (const Loader& loader : state->inUse) loader->Dispose();
  for (const Loader& loader : state->pool) loader->Dispose();
  // The frame callback goes before the state, because OnChecking calls S(), which would build a
  // new state.
  LoopManager::RemoveFromFrame(Key("HttpMassLoad"));
  delete state;
  state = nullptr;
}

}  // namespace kova
