/*
 * Drives frame callbacks, repeating timers and one-shot timeouts from Loop, and passes work
 * between the main thread and a pool. Adding or removing an entry only records a change in a
 * cache; CheckCache applies the changes once per tick, before the walks, so a callback may
 * register or remove entries while its own table is being walked. The slot tables take no lock
 * here, so their methods belong on the thread that calls Loop.
 */
#include "foundation/loop_manager.h"

#include <chrono>
#include <span>
#include <thread>

#include "foundation/glog.h"
#include "foundation/keyed_slots.h"
#include "platform/engine.h"
#include "platform/net.h"

namespace kova {
namespace {

using platform::Callable;
using platform::Value;

// The per-frame calls in slot order, dense so that a pass over many callbacks stays in cache:
// a parameterless callable is called through a copy of its target, any other through Invoke.
struct FrameCall {
  enum class Kind : std::uint8_t { None, Direct, Fitting };
  Callable::Invoker target;
  Kind kind = Kind::None;
};

struct State {
  AsynQueue<std::function<void()>> mainActions;
  KeyedSlots<Callable> frameDict;
  // Index i mirrors slot i of frameDict, so each change to that table has to be repeated here.
  std::vector<FrameCall> frameCalls;  // by frameDict slot
  KeyedSlots<TimerAction> timerDict;
  KeyedSlots<TimeoutAction> timeoutDict;
  KeyedSlots<CacheAction> frameCache;
  KeyedSlots<TimerAction> timerCache;
  KeyedSlots<TimeoutAction> timeoutCache;
  float now = 0;
  std::int32_t ID_KEY = 0;
  std::atomic<std::int32_t> numThread{0};
  bool inLoop = false;
  bool disposeRequested = false;
};

// Never destroyed: pool threads may still post while the process ends.
State& S() {
  static State* instance = new State;
  return *instance;
}

std::int32_t NextId(State& s) { return s.ID_KEY++; }

float EngineClock() { return static_cast<float>(platform::Time::time()); }

// RunAsync's threads, made by its first call and, like the state, never destroyed.
platform::ThreadPool& Pool() {
  static platform::ThreadPool* pool = new platform::ThreadPool(LoopManager::MAX_THREAD);
  return *pool;
}

void LogActionFailure() {
  const FailureText failure = DescribeFailure(std::current_exception());
  GLog::Error(failure.message + "\n" + failure.stack, true);
}

void LogCallbackFailure(const Callable& callback) {
  const FailureText failure = DescribeFailure(std::current_exception());
  GLog::Error(CallbackName(callback) + "执行出错" + failure.fullText, true);
}

void DoMainActions(State& s) {
  std::vector<std::function<void()>>& batch = s.mainActions.DequeueList();
  // Each action leaves the list before it runs, so a DisposeMainActions inside it empties
  // the rest of the list without touching the running one.
  for (std::size_t i = 0; i < batch.size(); ++i) {
    std::function<void()> action = std::move(batch[i]);
    try {
      action();
    } catch (...) {
      LogActionFailure();
    }
  }
}

// Copies the callback's target, so it has to run after each Set on the slot, or LoopFrame would go
// on calling the former target.
void SetFrameCall(State& s, std::size_t slot) {
  if (s.frameCalls.size() <= slot) s.frameCalls.resize(slot + 1);
  const Callable& callback = s.frameDict.Slot(slot)->value;
  FrameCall& call = s.frameCalls[slot];
  if (!callback) {
    call = FrameCall{};  // an empty callback is skipped
  } else if (callback.Parameters().empty()) {
    call = FrameCall{callback.Target(), FrameCall::Kind::Direct};
  } else {
    call = FrameCall{nullptr, FrameCall::Kind::Fitting};
  }
}

void CheckCache(State& s) {
  if (!s.frameCache.Empty()) {
    for (std::size_t i = 0; i < s.frameCache.SlotCount(); ++i) {
      auto* change = s.frameCache.Slot(i);
      if (change == nullptr) continue;
      if (change->value.isAdd) {
        SetFrameCall(s, s.frameDict.Set(change->key, std::move(change->value.action)));
      } else if (const auto slot = s.frameDict.Erase(change->key)) {
        s.frameCalls[*slot] = FrameCall{};
      }
    }
    s.frameCache.Clear();
  }
  if (!s.timerCache.Empty()) {
    for (std::size_t i = 0; i < s.timerCache.SlotCount(); ++i) {
      auto* change = s.timerCache.Slot(i);
      if (change == nullptr) continue;
      if (change->value.isAdd) {
        s.timerDict.Set(change->key, std::move(change->value));
      } else {
        s.timerDict.Erase(change->key);
      }
    }
    s.timerCache.Clear();
  }
  if (!s.timeoutCache.Empty()) {
    for (std::size_t i = 0; i < s.timeoutCache.SlotCount(); ++i) {
      auto* change = s.timeoutCache.Slot(i);
      if (change == nullptr) continue;
      if (change->value.isAdd) {
        s.timeoutDict.InsertIfAbsent(change->key, std::move(change->value));
      } else {
        s.timeoutDict.Erase(change->key);
      }
    }
    s.timeoutCache.Clear();
  }
}

void LoopFrame(State& s) {
  const std::span<const Value> noArgs;
  for (std::size_t i = 0; i < s.frameCalls.size() && !s.disposeRequested; ++i) {
    // The reference holds through the call: callbacks add to frameCache, and a nested Loop returns
    // at once, so frameCalls is not resized during the walk.
    FrameCall& call = s.frameCalls[i];
    if (call.kind == FrameCall::Kind::None) continue;
    // A key changed again during this pass waits for the next tick.
    if (!s.frameCache.Empty() && s.frameCache.Contains(s.frameDict.Slot(i)->key)) continue;
    try {
      if (call.kind == FrameCall::Kind::Direct) {
        call.target(noArgs);
      } else {
        s.frameDict.Slot(i)->value.Invoke(noArgs);
      }
    } catch (...) {
      LogCallbackFailure(s.frameDict.Slot(i)->value);
    }
  }
}

void LoopTimer(State& s) {
  for (std::size_t i = 0; i < s.timerDict.SlotCount() && !s.disposeRequested; ++i) {
    auto* entry = s.timerDict.Slot(i);
    if (entry == nullptr) continue;
    TimerAction& timer = entry->value;
    // Strictly greater: an interval of 1 last reset at 10 is not due at 11.0 but on the first tick
    // after it.
    if (!(s.now - timer.resetTime > timer.interval)) continue;
    // Counted from now, so missed periods are not made up: with that same timer, a tick at 13.5
    // gives one call and the next is due after 14.5. Set before the call, so an action that throws
    // also waits its full interval.
    timer.resetTime = s.now;
    try {
      timer.action.Invoke(timer.args);
    } catch (...) {
      LogCallbackFailure(timer.action);
    }
  }
}

void LoopTimeout(State& s) {
  for (std::size_t i = 0; i < s.timeoutDict.SlotCount() && !s.disposeRequested; ++i) {
    auto* entry = s.timeoutDict.Slot(i);
    if (entry == nullptr) continue;
    TimeoutAction& timeout = entry->value;
    // Inclusive, unlike the timers: a delay of 0 is due as soon as the tick's clock reaches the
    // time of SetTimeout.
    if (!(s.now >= timeout.endTime)) continue;
    try {
      timeout.action.Invoke(timeout.args);
    } catch (...) {
      LogCallbackFailure(timeout.action);
    }
    // Also reached after a failure. The removal waits in timeoutCache and is applied by the next
    // CheckCache, which runs before the next LoopTimeout, so the action does not fire twice.
    LoopManager::ClearTimeout(timeout.key);
  }
}

void ClearMaps(State& s) {
  s.frameDict.Clear();
  s.frameCalls.clear();
  s.timerDict.Clear();
  s.timeoutDict.Clear();
  s.frameCache.Clear();
  s.timerCache.Clear();
  s.timeoutCache.Clear();
}

// Runs on a pool thread. The catch lets a throwing action reach the decrement; without it the
// place would stay taken, and enough of them would leave RunAsync waiting for good.
void RunAction(const std::function<void()>& a) {
  try {
    a();
  } catch (...) {
    LogActionFailure();
  }
  S().numThread.fetch_sub(1);
}

}  // namespace

void LoopManager::Loop() {
  State& s = S();
  // A callback that calls Loop again returns here, so no table is walked or changed inside a
  // running walk.
  if (s.inLoop) return;
  s.inLoop = true;
  s.now = EngineClock();
  DoMainActions(s);
  // After the main actions and before the walks, so what those actions register takes part in this
  // tick, while what a callback registers waits for the next.
  CheckCache(s);
  LoopFrame(s);
  LoopTimer(s);
  LoopTimeout(s);
  s.inLoop = false;
  // Clearing waits until the walks are over, since it would destroy the callback that asked for
  // it; changes recorded later in the same tick go too.
  if (s.disposeRequested) {
    s.disposeRequested = false;
    ClearMaps(s);
  }
}

void LoopManager::AddToFrame(const Key& key, Callable a) {
  S().frameCache.Set(key, CacheAction{std::move(a), true, key});
}

void LoopManager::RemoveFromFrame(const Key& key) {
  State& s = S();
  if (key.IsAbsent()) return;
  if (CacheAction* pending = s.frameCache.Find(key)) {
    // Turned into a removal rather than dropped, because frameDict may hold an older entry under
    // the same key that has to go as well.
    pending->isAdd = false;
  } else if (s.frameDict.Contains(key)) {
    s.frameCache.Set(key, CacheAction{{}, false, key});
  }
}

Key LoopManager::AddToInterval(Key key, Callable del, float interval, Value::List args) {
  State& s = S();
  if (key.IsAbsent()) key = Key(NextId(s));
  s.timerCache.Set(key, TimerAction{std::move(del), std::move(args), interval, EngineClock(), key, true});
  return key;
}

void LoopManager::RemoveFromInterval(const Key& key) {
  State& s = S();
  if (key.IsAbsent()) return;
  if (TimerAction* pending = s.timerCache.Find(key)) {
    pending->isAdd = false;
  } else if (s.timerDict.Contains(key)) {
    s.timerCache.Set(key, TimerAction{{}, {}, 0, 0, key, false});
  }
}

// Key 7 is stored as "7_sec". RemoveFromSecond adds the suffix itself and so takes 7; the returned
// full text fits RemoveFromInterval, which is the way to remove an entry added under an absent
// key.
std::string LoopManager::AddToSecond(const Key& key, Callable a) {
  const std::string base = key.IsAbsent() ? std::to_string(NextId(S())) : key.ToText();
  const std::string full = base + "_sec";
  AddToInterval(Key(full), std::move(a), 1, {});
  return full;
}

void LoopManager::RemoveFromSecond(const Key& key) { RemoveFromInterval(Key(key.ToText() + "_sec")); }

std::int32_t LoopManager::SetTimeout(Callable a, float delay, Value::List args) {
  State& s = S();
  const std::int32_t id = NextId(s);
  s.timeoutCache.Set(Key(id), TimeoutAction{std::move(a), std::move(args), EngineClock() + delay, id, true});
  return id;
}

void LoopManager::ClearTimeout(std::int32_t key) {
  S().timeoutCache.Set(Key(key), TimeoutAction{{}, {}, 0, key, false});
}

void LoopManager::RunOnMainThread(std::function<void()> action) {
  if (action) S().mainActions.AddQueue(std::move(action));
}

void LoopManager::RunAsync(std::function<void()> a) {
  State& s = S();
  while (s.numThread.load() >= MAX_THREAD) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // Raised before Post, so an action that ends at once cannot lower the count first.
  s.numThread.fetch_add(1);
  Pool().Post([a = std::move(a)] { RunAction(a); });
}

void LoopManager::Dispose() {
  State& s = S();
  s.mainActions.Clear();
  if (s.inLoop) {
    s.disposeRequested = true;
  } else {
    ClearMaps(s);
  }
}

void LoopManager::DisposeMainActions() { S().mainActions.Clear(); }

float LoopManager::now() { return S().now; }

std::int32_t LoopManager::numThread() { return S().numThread.load(); }

}  // namespace kova
