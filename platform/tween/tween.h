// Tweens: values that move from their current value to an end value over a duration, stepped
// once a frame in the engine's Tweens step. A Tween is a generation-checked handle: once its
// tween has completed or been killed it tests false and calls on it do nothing (killing an
// ended tween is safe). Main thread only; making a tween needs a running Engine.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/value.h"
#include "platform/curve.h"
#include "platform/math.h"
#include "platform/tween/color_gradient.h"
#include "platform/tween/ease.h"

namespace kova::platform {

class Object;
namespace detail {
struct TweenAccess;
}

// Which clock moves a tween (and its delay).
enum class TweenClock {
  Scaled = 0,    // Time::deltaTime: the engine clock, scaled by Time::timeScale
  Unscaled = 1,  // Time::unscaledDeltaTime
};

// Making a tween without an engine raises InvalidOperationException; during the engine's
// teardown (after which every tween has ended silently) the handle made is empty.
// Life of a tween, step by step (each tween in the order it was made; a tween made during the
// Tweens step is first stepped in the next frame):
//   1. A tween with a target whose object has been destroyed is killed, silently.
//   2. The delay runs on the tween's clock; what is left of the step's time goes on into 3.
//   3. At the first step after the delay the start value is read through the getter, then
//      OnStart runs.
//   4. The time advances; the value is set through the setter; OnUpdate runs.
//   5. OnStepComplete runs once for every loop that ended in this step (at most 1,000 times).
//   6. After the last loop OnComplete runs; the tween has already ended (its handle tests false).
// A tween of zero (or negative) duration reads its start value and sets its end value inside
// the call that makes it, and completes (steps 3 to 6) at the next Tweens step once its delay
// has run. An exception escaping a getter, setter or callback is written to the engine console
// and the tween, and the step, go on. Durations are always seconds (there is no speed-based
// mode).
class Tween {
 public:
  using Callback = std::function<void()>;

  // An empty handle: tests false.
  Tween() = default;

  // Tweens of a value read through `getter` and written through `setter`, to `endValue` over
  // `duration` seconds. Vectors and colours move component by component; a quaternion moves
  // along the shortest rotation between its start and end. Defaults: ease kDefaultEase
  // (OutQuad), one loop, no delay, no snapping, no id, no target, the scaled clock.
  static Tween To(std::function<float()> getter, std::function<void(float)> setter, float endValue, float duration);
  static Tween To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 endValue,
                  float duration);
  static Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 endValue,
                  float duration);
  static Tween To(std::function<Vector4()> getter, std::function<void(Vector4)> setter, Vector4 endValue,
                  float duration);
  static Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color endValue, float duration);
  static Tween To(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter, Quaternion endValue,
                  float duration);
  // A colour tween that adds its change to whatever the colour is at each step instead of
  // setting it, so several blendable tweens of one colour add up.
  static Tween ToBlendable(std::function<Color()> getter, std::function<void(Color)> setter, Color endValue,
                           float duration);
  // Sets the gradient's colour at the eased progress (the start colour plays no part); a
  // Yoyo loop runs the gradient backwards.
  static Tween ToGradient(std::function<void(Color)> setter, ColorGradient gradient, float duration);
  // A typewriter: reveals `endText` one UTF-16 unit at a time over the duration (the ease
  // shapes the pace); the start text's units beyond the revealed count stay until typed over.
  // The count runs to the longer text's length, so the tween ends on exactly `endText`
  // (RevealText in typewriter.h). With `richText` tags stay whole and balanced. No scrambling.
  static Tween ToText(std::function<std::string()> getter, std::function<void(std::string)> setter,
                      std::string endText, float duration, bool richText = true);

  bool IsActive() const;
  explicit operator bool() const { return IsActive(); }

  // Setters return the handle for chaining; on an ended tween they do nothing.
  // Ease by number: Unset (0), and any number outside 0 to 37, stand for kDefaultEase.
  // `overshootOrAmplitude` and `period` as Evaluate in ease.h describes them.
  Tween& SetEase(Ease ease, float overshootOrAmplitude = kDefaultOvershootOrAmplitude,
                 float period = kDefaultPeriod);
  // Eases by the curve read at the normalized time (0 to 1): Ease::INTERNAL_Custom.
  Tween& SetEase(AnimationCurve curve);
  // `loops` 0 and 1 play once; -1 (any negative number) loops until killed. A step that lands
  // exactly on a loop's end shows the next loop's beginning (a Restart loop its start value).
  Tween& SetLoops(int loops, LoopType loopType = LoopType::Restart);
  // Seconds on the tween's clock before it starts; read until it starts (NaN and negatives: 0).
  Tween& SetDelay(float seconds);
  // Rounds each set value to whole numbers: floats and vector components. Colours,
  // rotations and texts are not rounded.
  Tween& SetSnapping(bool snapping);
  // Any value to find the tween by (Tweens::KillById); nil is no id. Compared as Values compare.
  Tween& SetId(Value id);
  // The engine object the tween animates: Tweens::KillByTarget finds it by this, and the tween
  // is killed silently once the object is destroyed. Null clears it.
  Tween& SetTarget(Object* target);
  Tween& SetClock(TweenClock clock);
  // One callback of each kind; a later one replaces the earlier, an empty one clears it.
  Tween& SetOnStart(Callback callback);
  Tween& SetOnUpdate(Callback callback);
  Tween& SetOnStepComplete(Callback callback);
  Tween& SetOnComplete(Callback callback);

  // Ends the tween. With `complete` it first jumps to its end: the start value is read and
  // OnStart runs if it had not started, the final value is set (the end of the last loop; of
  // the current loop when endless), then OnUpdate, OnStepComplete and OnComplete run. Without,
  // no callback runs. A tween whose target is destroyed is always ended silently.
  void Kill(bool complete = false);

  // The settings; an ended tween answers the defaults (and duration 0).
  float duration() const;
  Ease ease() const;
  int loops() const;  // -1 for endless
  LoopType loopType() const;
  float delay() const;
  bool snapping() const;
  Value id() const;
  Object* target() const;  // null when none, or destroyed
  TweenClock clock() const;
  // Loops ended so far.
  int completedLoops() const;

  friend bool operator==(const Tween&, const Tween&) = default;

 private:
  friend struct detail::TweenAccess;
  Tween(std::uint32_t slot, std::uint32_t generation) : slot_(slot), generation_(generation) {}

  std::uint32_t slot_ = 0;
  std::uint32_t generation_ = 0;  // 0 never matches a slot
};

// The running tweens as a whole. A tween counts as running from when it is made until it
// completes or is killed, its delay included.
class Tweens {
 public:
  // End every running tween whose target is `target` (or whose id equals `id`), as
  // Tween::Kill(complete) does, in the order they were made; tweens made meanwhile by their
  // callbacks are left running. Answer how many were ended.
  static int KillByTarget(const Object* target, bool complete = false);
  static int KillById(const Value& id, bool complete = false);
  static int KillAll(bool complete = false);

  // Whether a running tween has this live target, or this id (nil: false).
  static bool IsTweening(const Object* target);
  static bool IsTweeningId(const Value& id);
  static int RunningCount();
};

}  // namespace kova::platform
