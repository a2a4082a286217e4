#include "platform/bundles/bundle_load_queue.h"

#include <fmt/format.h>

#include <atomic>
#include <deque>
#include <mutex>
#include <optional>

#include "platform/app/url_reader.h"
#include "platform/console.h"
#include "platform/core/main_thread_queue.h"
#include "platform/engine/engine.h"
#include "platform/engine/time.h"
#include "platform/net/thread_pool.h"

namespace kova::platform::detail {
namespace {

// What the worker shares with the main thread: `read` is written before `finished` is set.
struct Reading {
  std::string path;
  BundleRead read;
  std::atomic<bool> finished{false};
};

// The message of the exception being handled, whatever its type; inside a catch block only.
std::string CurrentFailure() {
  try {
    throw;
  } catch (const Exception& e) {
    return e.Message();
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "an unknown failure";
  }
}

// Main thread only.
struct Job {
  std::shared_ptr<Reading> reading;
  std::shared_ptr<AssetBundleCreateRequest> request;
};

// The one worker. Made after the main-thread queue, so it is joined (at exit) before that
// queue goes away; the last task posted tells WaitForWorker when the worker is idle.
class Worker {
 public:
  Worker() : pool_((MainThreadQueue::Pending(), 1)) {}

  void Post(std::function<void()> task) {
    TaskHandle handle = pool_.Post(std::move(task));
    std::lock_guard guard(lock_);
    last_ = std::move(handle);
  }
  void WaitIdle() {
    std::optional<TaskHandle> last;
    {
      std::lock_guard guard(lock_);
      last = last_;
    }
    if (last) last->Wait();
  }

 private:
  ThreadPool pool_;
  std::mutex lock_;
  std::optional<TaskHandle> last_;
};

Worker& worker() {
  static Worker instance;
  return instance;
}

// Main-thread state of the loads, for the engine of `engineSerial`.
struct Loads {
  std::uint64_t engineSerial = 0;
  std::deque<Job> jobs;  // in the order asked
  ThreadPriority priority = ThreadPriority::Normal;
  int budgetFrame = -1;
  int completedThisFrame = 0;
};

Loads& loads() {
  static Loads instance;
  return instance;
}

// The loads of the running engine: those of an engine that has gone are dropped.
Loads& Current() {
  Loads& l = loads();
  const std::uint64_t serial = Engine::HasCurrent() ? Engine::Current().serial() : 0;
  if (l.engineSerial != serial) {
    l.engineSerial = serial;
    l.jobs.clear();
    l.priority = ThreadPriority::Normal;
    l.budgetFrame = -1;
  }
  return l;
}

// Loads one frame may complete; 0 for no limit.
int FrameBudget(ThreadPriority priority) {
  switch (priority) {
    case ThreadPriority::Low: return 1;
    case ThreadPriority::BelowNormal: return 2;
    case ThreadPriority::Normal: return 4;
    case ThreadPriority::High: return 0;
  }
  return 0;
}

bool TakeBudget(Loads& l) {
  if (!Engine::HasCurrent() || !Engine::Current().InFrame()) return true;
  if (l.budgetFrame != Time::frameCount()) {
    l.budgetFrame = Time::frameCount();
    l.completedThisFrame = 0;
  }
  const int budget = FrameBudget(l.priority);
  if (budget != 0 && l.completedThisFrame >= budget) return false;
  ++l.completedThisFrame;
  return true;
}

// Every job completes its request exactly once, whatever fails on the way: a failure is that
// bundle's outcome (null), and the loads behind it go on.
void Complete(Job& job) {
  Reading& reading = *job.reading;
  AssetBundle* bundle = nullptr;
  if (reading.read.contents) {
    try {
      bundle = Object::Create<AssetBundle>(reading.path, std::move(*reading.read.contents));
    } catch (...) {
      ReportFailedLoad(fmt::format("Unable to load asset bundle {}: {}", reading.path,
                                   CurrentFailure()));
    }
  } else {
    ReportFailedLoad(reading.read.error);
  }
  job.request->Finish(bundle);
}

// Completes finished loads from the front, as the budget allows; what the budget leaves
// waits for the next frame's drain.
void Pump(std::uint64_t engineSerial) {
  if (!Engine::HasCurrent() || Engine::Current().serial() != engineSerial) return;
  Loads& l = Current();
  while (!l.jobs.empty() && l.jobs.front().reading->finished.load(std::memory_order_acquire)) {
    if (!TakeBudget(l)) {
      MainThreadQueue::Post([engineSerial] { Pump(engineSerial); });
      return;
    }
    Job job = std::move(l.jobs.front());
    l.jobs.pop_front();
    Complete(job);
  }
}

}  // namespace

BundleRead ReadBundle(const std::string& path) {
  BundleRead read;
  const std::optional<std::filesystem::path> file = UrlReader::LocalPath(path);
  if (!file) {
    read.error = fmt::format("Unable to load asset bundle {}: not a local file or package URL", path);
    return read;
  }
  try {
    read.contents = BundleFile::Read(*file);
  } catch (...) {
    read.error = fmt::format("Unable to load asset bundle {}: {}", path, CurrentFailure());
  }
  return read;
}

void ReportFailedLoad(const std::string& error) { Console::Error(error); }

void BundleLoadQueue::Start(const std::string& path, std::shared_ptr<AssetBundleCreateRequest> request) {
  Loads& l = Current();
  auto reading = std::make_shared<Reading>();
  reading->path = path;
  l.jobs.push_back(Job{reading, std::move(request)});
  const std::uint64_t serial = l.engineSerial;
  worker().Post([reading, serial] {
    reading->read = ReadBundle(reading->path);
    reading->finished.store(true, std::memory_order_release);
    MainThreadQueue::Post([serial] { Pump(serial); });
  });
}

void BundleLoadQueue::WaitForWorker() { worker().WaitIdle(); }

ThreadPriority BundleLoadQueue::Priority() { return Current().priority; }

void BundleLoadQueue::SetPriority(ThreadPriority priority) { Current().priority = priority; }

}  // namespace kova::platform::detail
