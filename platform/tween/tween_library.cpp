#include "platform/tween/tween_library.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/console.h"
#include "platform/engine/engine.h"
#include "platform/engine/time.h"

namespace kova::platform::detail {

// The engine object that ties the library to one engine (see the header).
class TweenRunner final : public Object {
 public:
  TweenRunner() : Object("TweenRunner") {
    hook_ = Engine::Current().AddFrameHook(FrameStep::Tweens, [] { TweenLibrary::Instance().Step(); });
  }

 protected:
  void OnDestroying() override {
    Engine::Current().RemoveFrameHook(hook_);
    TweenLibrary::Instance().TearDown();
  }

 private:
  FrameHookId hook_ = 0;
};

namespace {

// OnStepComplete runs at most this often in one step, however many very short loops the
// step's time covers; the loops themselves are all counted.
constexpr std::int64_t kMaxStepCompletesPerStep = 1000;

template <class F>
void Guarded(F&& action) noexcept {
  try {
    action();
  } catch (...) {
    Console::ReportCurrentException();
  }
}

void CallSet(const SharedCallback& callback) {
  const SharedCallback keep = callback;  // the callback may replace itself
  Guarded([&keep] { (*keep)(); });
}

// Inline, so a tween without the callback (most, every frame) pays no call for it.
inline void Call(const SharedCallback& callback) {
  if (callback) CallSet(callback);
}

float Progress(const TweenState& t) {
  const bool backwards = t.loopType == LoopType::Yoyo && t.loop % 2 == 1;
  const float span = t.duration > 0 ? t.duration : 1;
  float time = t.duration > 0 ? static_cast<float>(t.position) : span;
  if (backwards) time = span - time;
  return Evaluate(t.ease, time, span, t.overshootOrAmplitude, t.period, t.curve ? &*t.curve : nullptr);
}

void Apply(TweenState& t) {
  Guarded([&t] { t.channel->Apply(Progress(t), t.snapping); });
}

void ReadStart(TweenState& t) {
  t.valueStarted = true;
  Guarded([&t] { t.channel->ReadStart(); });
}

}  // namespace

TweenLibrary& TweenLibrary::Instance() {
  static TweenLibrary library;
  return library;
}

Tween TweenLibrary::Add(std::unique_ptr<TweenChannel> channel, float duration) {
  if (tearingDown_) return {};
  if (!runner_) {
    // Tweens left by an engine that went without tearing its runner down never run again.
    if (!tweens_.empty()) TearDown();
    runner_ = Object::Create<TweenRunner>();
  }
  std::uint32_t slot;
  if (!freeSlots_.empty()) {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  auto state = std::make_unique<TweenState>();
  TweenState& t = *state;
  t.slot = slot;
  t.channel = std::move(channel);
  t.duration = duration > 0 ? duration : 0;  // NaN too
  slots_[slot].state = &t;
  tweens_.push_back(std::move(state));
  const Tween handle = TweenAccess::Handle(slot, slots_[slot].generation);
  if (t.duration == 0) {
    ReadStart(t);
    Apply(t);
  }
  return handle;
}

TweenState* TweenLibrary::Find(const Tween& handle) const {
  const std::uint32_t slot = TweenAccess::Slot(handle);
  if (slot >= slots_.size() || slots_[slot].generation != TweenAccess::Generation(handle)) return nullptr;
  return slots_[slot].state;
}

void TweenLibrary::Kill(TweenState& tween, bool complete) {
  if (!tween.alive || LostTarget(tween)) return;
  if (complete) {
    CompleteNow(tween);
  } else {
    End(tween);
  }
}

int TweenLibrary::KillWhere(const std::function<bool(const TweenState&)>& match, bool complete) {
  int killed = 0;
  const std::size_t count = tweens_.size();  // tweens made by the callbacks stay
  // The size is checked again: a teardown inside a callback empties the list.
  for (std::size_t i = 0; i < count && i < tweens_.size(); ++i) {
    TweenState& t = *tweens_[i];
    if (!t.alive || !match(t)) continue;
    ++killed;
    Kill(t, complete);
  }
  return killed;
}

bool TweenLibrary::Any(const std::function<bool(const TweenState&)>& match) const {
  return std::any_of(tweens_.begin(), tweens_.end(), [&](const auto& t) { return t->alive && match(*t); });
}

int TweenLibrary::RunningCount() const { return static_cast<int>(tweens_.size() - ended_); }

void TweenLibrary::Step() {
  const double scaled = Time::deltaTime(), unscaled = Time::unscaledDeltaTime();
  const std::size_t count = tweens_.size();  // tweens made during the step wait for the next
  for (std::size_t i = 0; i < count && i < tweens_.size(); ++i) {
    TweenState& t = *tweens_[i];
    if (!t.alive) continue;
    const double dt = t.clock == TweenClock::Unscaled ? unscaled : scaled;
    // Most tweens, most frames: started, and still inside the current loop after this step.
    // StepOne would do just this for them.
    if (t.started && t.duration > 0 && t.position + dt < t.duration && (!t.hasTarget || t.target)) {
      t.position += dt;
      Apply(t);
      if (t.alive) Call(t.onUpdate);
      continue;
    }
    StepOne(t, dt);
  }
  Compact();
}

void TweenLibrary::TearDown() {
  tearingDown_ = true;
  for (const auto& t : tweens_) {
    if (t->alive) End(*t);
  }
  Compact();
  tearingDown_ = false;
  runner_ = nullptr;
}

void TweenLibrary::StepOne(TweenState& t, double dt) {
  if (t.hasTarget && LostTarget(t)) return;
  if (!t.started) {
    const double waiting = t.delay - t.delayElapsed;
    if (dt < waiting) {
      t.delayElapsed += dt;
      return;
    }
    t.delayElapsed = t.delay;
    dt -= std::max(waiting, 0.0);
    if (!t.valueStarted) ReadStart(t);
    t.started = true;
    Call(t.onStart);
    if (!t.alive || LostTarget(t)) return;
  }

  std::int64_t ended = 0;  // loops that end in this step
  bool finished = false, nextLoopAfter = false;
  const std::int64_t remaining =
      t.loops < 0 ? std::numeric_limits<std::int64_t>::max() : std::int64_t{t.loops} - 1 - t.loop;
  if (t.duration > 0) {
    t.position += dt;
    if (t.position >= t.duration) {
      // Whole loops passed; bounded so a tiny duration cannot overflow the count.
      const double whole = std::min(std::floor(t.position / t.duration), 1e15);
      if (whole > static_cast<double>(remaining)) {
        ended = remaining + 1;
        NextLoops(t, remaining);
        t.position = t.duration;
        finished = true;
      } else {
        ended = static_cast<std::int64_t>(whole);
        NextLoops(t, ended);
        t.position = std::clamp(std::fmod(t.position, static_cast<double>(t.duration)), 0.0,
                                static_cast<double>(t.duration));
      }
    }
  } else if (t.loops < 0) {
    // Endless and zero-length: one loop ends per step, showing its end first.
    ended = 1;
    nextLoopAfter = true;
  } else {
    ended = remaining + 1;
    NextLoops(t, remaining);
    finished = true;
  }

  Apply(t);
  if (!t.alive) return;
  Call(t.onUpdate);
  for (std::int64_t i = 0; i < std::min(ended, kMaxStepCompletesPerStep); ++i) {
    if (!t.alive || LostTarget(t)) return;
    Call(t.onStepComplete);
  }
  if (!t.alive) return;
  if (nextLoopAfter) NextLoops(t, 1);
  if (finished) {
    End(t);
    Call(t.onComplete);
  }
}

void TweenLibrary::CompleteNow(TweenState& t) {
  if (!t.valueStarted) ReadStart(t);
  if (!t.started) {
    t.started = true;
    Call(t.onStart);
    if (!t.alive || LostTarget(t)) return;
  }
  if (t.loops > 0) NextLoops(t, std::int64_t{t.loops} - 1 - t.loop);
  t.position = t.duration;
  Apply(t);
  if (!t.alive || LostTarget(t)) return;
  Call(t.onUpdate);
  if (!t.alive || LostTarget(t)) return;
  Call(t.onStepComplete);
  if (!t.alive) return;
  End(t);
  Call(t.onComplete);
}

void TweenLibrary::End(TweenState& t) {
  t.alive = false;
  ++ended_;
  Slot& slot = slots_[t.slot];
  if (++slot.generation == 0) slot.generation = 1;
}

bool TweenLibrary::LostTarget(TweenState& t) {
  if (!t.hasTarget || t.target) return false;
  if (t.alive) End(t);
  return true;
}

void TweenLibrary::NextLoops(TweenState& t, std::int64_t count) {
  if (count <= 0) return;
  t.loop += count;
  if (t.loopType == LoopType::Incremental) Guarded([&] { t.channel->Increment(count); });
}

void TweenLibrary::Compact() {
  if (ended_ == 0) return;
  // Ended tweens are moved out first and freed last: their callbacks' destructors may make or
  // kill tweens, which must find the list whole.
  std::vector<std::unique_ptr<TweenState>> freed;
  freed.reserve(ended_);
  std::size_t kept = 0;
  for (auto& t : tweens_) {
    if (t->alive) {
      tweens_[kept++] = std::move(t);
    } else {
      slots_[t->slot].state = nullptr;
      freeSlots_.push_back(t->slot);
      freed.push_back(std::move(t));
    }
  }
  tweens_.resize(kept);
  ended_ = 0;
}

}  // namespace kova::platform::detail
