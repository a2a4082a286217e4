/*
 * Supplies clock, local time, platform, data folder and background threads to the client, the
 * first four replaceable through setters. The replaceable values live in one Settings object made
 * on first use; the atomics are read without its lock, while the local time and the folder need
 * it. Work given to RunOnPool passes through a locked queue to the pool's threads.
 */
#include "foundation/platform_seam.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace kova::seam {
namespace {

struct Settings {
  std::mutex lock;
  std::atomic<bool> engineTimeSet{false};  // read once a tick: no lock
  std::atomic<float> engineTime{0};
  std::optional<LocalDateTime> localNow;
  std::filesystem::path dataFolder = std::filesystem::temp_directory_path() / "kova-data";
  std::atomic<RunningPlatform> platform{RunningPlatform::Android};
  // Zero of the default engine clock: the moment Settings is first used, not the process start.
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
};

Settings& settings() {
  static Settings instance;
  return instance;
}

// A small fixed pool; joined when the process ends.
class Pool {
 public:
  Pool() {
    // hardware_concurrency may return 0 when the count is unknown; the floor of 4 covers that.
    const unsigned count = std::max(4u, std::thread::hardware_concurrency());
    for (unsigned i = 0; i < count; ++i) workers_.emplace_back([this] { Work(); });
  }
  ~Pool() {
    {
      std::lock_guard guard(lock_);
      // Set under the lock, so a worker between testing the condition and sleeping cannot miss the
      // wake-up.
      stopping_ = true;
    }
    ready_.notify_all();
    for (auto& worker : workers_) worker.join();
  }
  void Post(std::function<void()> work) {
    {
      std::lock_guard guard(lock_);
      queue_.push_back(std::move(work));
    }
    ready_.notify_one();
  }

 private:
  void Work() {
    for (;;) {
      std::function<void()> work;
      {
        std::unique_lock guard(lock_);
        ready_.wait(guard, [this] { return stopping_ || !queue_.empty(); });
        // Tests the queue, not stopping_, so work already queued still runs before the threads
        // end.
        if (queue_.empty()) return;
        work = std::move(queue_.front());
        queue_.pop_front();
      }
      // Runs without the lock, so other workers go on and the work may itself post. It must not
      // throw: an exception leaving a thread function terminates the process.
      work();
    }
  }

  std::mutex lock_;
  std::condition_variable ready_;
  std::deque<std::function<void()>> queue_;
  bool stopping_ = false;
  std::vector<std::thread> workers_;
};

}  // namespace

float EngineTime() {
  Settings& s = settings();
  if (s.engineTimeSet.load(std::memory_order_acquire)) return s.engineTime.load(std::memory_order_relaxed);
  return std::chrono::duration<float>(std::chrono::steady_clock::now() - s.start).count();
}

void SetEngineTime(std::optional<float> seconds) {
  Settings& s = settings();
  s.engineTime.store(seconds.value_or(0), std::memory_order_relaxed);
  // The flag is stored after the value, with release; a reader that sees it set through the
  // acquire load also sees that value. An empty argument returns EngineTime to the steady clock.
  s.engineTimeSet.store(seconds.has_value(), std::memory_order_release);
}

LocalDateTime LocalNow() {
  Settings& s = settings();
  {
    std::lock_guard guard(s.lock);
    if (s.localNow) return *s.localNow;
  }
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  const auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  // tm counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
          static_cast<int>(millis)};
}

void SetLocalNow(std::optional<LocalDateTime> now) {
  Settings& s = settings();
  std::lock_guard guard(s.lock);
  s.localNow = now;
}

RunningPlatform Platform() { return settings().platform.load(); }

void SetPlatform(RunningPlatform platform) { settings().platform = platform; }

std::filesystem::path WritableDataFolder() {
  Settings& s = settings();
  std::lock_guard guard(s.lock);
  // Copied while the lock is held, so a later change of folder does not touch the caller's path.
  return s.dataFolder;
}

void SetWritableDataFolder(std::filesystem::path folder) {
  Settings& s = settings();
  std::lock_guard guard(s.lock);
  s.dataFolder = std::move(folder);
}

void RunOnPool(std::function<void()> work) {
  // Threads start with the first call, not at program start.
  static Pool pool;
  pool.Post(std::move(work));
}

}  // namespace kova::seam
