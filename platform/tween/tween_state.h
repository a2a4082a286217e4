// Inside the tween library: what one tween holds, and the channel that reads and writes its
// value. Not for callers outside platform/tween; they use the Tween handle of tween.h.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "platform/engine/object.h"
#include "platform/tween/tween.h"

namespace kova::platform::detail {

// The value side of a tween: one implementation per kind of value (tween_channels.h).
class TweenChannel {
 public:
  virtual ~TweenChannel() = default;
  // Reads the start value through the getter.
  virtual void ReadStart() = 0;
  // Sets the value at eased progress `progress` (0 start, 1 end; eases may leave [0, 1]).
  virtual void Apply(float progress, bool snapping) = 0;
  // Incremental loops: moves start and end on by `loops` times the change.
  virtual void Increment(std::int64_t loops) = 0;
};

// Callbacks are shared so that one can run while it is replaced or its tween ends.
using SharedCallback = std::shared_ptr<const Tween::Callback>;

struct TweenState {
  // Read every step: kept together at the front.
  bool alive = true;
  bool started = false;       // the delay has run and OnStart was called
  bool valueStarted = false;  // the start value has been read
  bool snapping = false;
  bool hasTarget = false;
  TweenClock clock = TweenClock::Scaled;
  LoopType loopType = LoopType::Restart;
  Ease ease = kDefaultEase;
  float duration = 0;
  double position = 0;    // seconds into the current loop, 0 to duration
  std::int64_t loop = 0;  // the current loop, from 0
  int loops = 1;          // -1 endless
  float overshootOrAmplitude = kDefaultOvershootOrAmplitude;
  float period = kDefaultPeriod;
  double delay = 0;
  double delayElapsed = 0;
  Ref<Object> target;
  std::unique_ptr<TweenChannel> channel;
  std::optional<AnimationCurve> curve;  // INTERNAL_Custom
  Value id;
  SharedCallback onStart, onUpdate, onStepComplete, onComplete;
  std::uint32_t slot = 0;
};

}  // namespace kova::platform::detail
