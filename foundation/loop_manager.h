// LoopManager: the client's one scheduler, ticked once per engine frame by Loop(): up to 30
// main-thread actions (oldest first), pending changes, then per-frame, interval and due one-shot
// callbacks. Everything but RunOnMainThread is main-thread only, and a registration or removal
// takes effect at the next pending pass. A failing callback is logged and stays registered.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "foundation/asyn_queue.h"
#include "foundation/callback.h"
#include "foundation/key.h"
#include "platform/core/callable.h"
#include "platform/core/value.h"

namespace kova {

// A pending change of a per-frame callback.
struct CacheAction {
  platform::Callable action;
  bool isAdd = true;
  Key key;
};

struct TimerAction {
  platform::Callable action;
  platform::Value::List args;
  float interval = 0;   // seconds
  float resetTime = 0;  // engine clock of the last run, at first of the registration
  Key key;
  bool isAdd = true;
};

struct TimeoutAction {
  platform::Callable action;
  platform::Value::List args;
  float endTime = 0;  // engine clock at which it is due
  std::int32_t key = 0;
  bool isAdd = true;
};

class LoopManager {
 public:
  static constexpr std::int32_t MAX_THREAD = 8;

  // One tick. A Loop() made from inside a tick does nothing.
  static void Loop();

  // `a` runs every tick from the next pending pass on; an existing key's callback is replaced.
  static void AddToFrame(const Key& key, platform::Callable a);
  static void RemoveFromFrame(const Key& key);
  // Calls `del` with `args` in the first tick whose clock is more than `interval` seconds after
  // the last run (at first: the registration). An absent key becomes the next counter number,
  // which is returned.
  static Key AddToInterval(Key key, platform::Callable del, float interval, platform::Value::List args);
  static void RemoveFromInterval(const Key& key);
  // AddToInterval(key's text + "_sec", a, 1, {}); an absent key is first the next counter
  // number as decimal text. Returns the full key.
  static std::string AddToSecond(const Key& key, platform::Callable a);
  // Takes the key without "_sec".
  static void RemoveFromSecond(const Key& key);
  // Calls `a` with `args` once, in the first tick whose clock is at least `delay` seconds after
  // now; returns its id, the next counter number.
  static std::int32_t SetTimeout(platform::Callable a, float delay, platform::Value::List args = {});
  // The same for a typed function of one to four parameters.
  template <class... T>
    requires(sizeof...(T) >= 1 && sizeof...(T) <= 4)
  static std::int32_t SetTimeout(std::function<void(T...)> a, float delay, platform::Value::List args) {
    return SetTimeout(MakeCallback("", "", std::move(a)), delay, std::move(args));
  }
  static void ClearTimeout(std::int32_t key);

  // Any thread. `action` runs on the main thread in a later tick.
  static void RunOnMainThread(std::function<void()> action);
  // Runs `a` on a pool thread; while 8 or more run, the caller waits (1 ms steps).
  static void RunAsync(std::function<void()> a);

  // Drops the queued main-thread actions, every callback and every pending change. Made from
  // inside a tick, the tick's remaining callbacks do not run and the maps empty when it ends.
  static void Dispose();
  // Drops the queued main-thread actions, also the rest of a batch being run.
  static void DisposeMainActions();

  static float now();  // the engine clock as read at the start of the current tick
  static std::int32_t numThread();
};

}  // namespace kova
