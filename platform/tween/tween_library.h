// Inside the tween library: the running tweens, their handle slots and the Tweens step. Not for
// callers outside platform/tween. The library binds itself to the running engine through an
// engine object, the tween runner, made with the engine's first tween: it adds the Tweens frame
// hook, and when the engine tears down it ends every tween silently.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/object.h"
#include "platform/tween/tween.h"
#include "platform/tween/tween_state.h"

namespace kova::platform::detail {

struct TweenAccess {
  static Tween Handle(std::uint32_t slot, std::uint32_t generation) { return Tween(slot, generation); }
  static std::uint32_t Slot(const Tween& tween) { return tween.slot_; }
  static std::uint32_t Generation(const Tween& tween) { return tween.generation_; }
};

class TweenRunner;

class TweenLibrary {
 public:
  static TweenLibrary& Instance();

  // A new running tween over `channel`; a zero-length one sets its end value now. During the
  // engine's teardown no tween is made and the handle is empty.
  Tween Add(std::unique_ptr<TweenChannel> channel, float duration);
  // The live tween of a handle, or null.
  TweenState* Find(const Tween& handle) const;

  void Kill(TweenState& tween, bool complete);
  // Kills the running tweens that `match` accepts, in the order they were made; answers how many.
  int KillWhere(const std::function<bool(const TweenState&)>& match, bool complete);
  bool Any(const std::function<bool(const TweenState&)>& match) const;
  int RunningCount() const;

  // The Tweens step of a frame (the runner's hook).
  void Step();
  // Ends every tween silently and frees them (the runner, as the engine tears down).
  void TearDown();

 private:
  struct Slot {
    TweenState* state = nullptr;
    std::uint32_t generation = 1;
  };

  void StepOne(TweenState& tween, double deltaTime);
  void CompleteNow(TweenState& tween);
  // Ends the tween: its handle tests false from now on; it is freed by the next Compact.
  void End(TweenState& tween);
  // True, after ending it silently, when the tween's target has been destroyed.
  bool LostTarget(TweenState& tween);
  void NextLoops(TweenState& tween, std::int64_t count);
  void Compact();

  std::vector<Slot> slots_;
  std::vector<std::uint32_t> freeSlots_;
  std::vector<std::unique_ptr<TweenState>> tweens_;  // in the order made, ended ones until Compact
  std::size_t ended_ = 0;                             // ended ones in tweens_
  Ref<TweenRunner> runner_;
  bool tearingDown_ = false;
};

}  // namespace kova::platform::detail
