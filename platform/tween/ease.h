// The tween library's ease functions and loop types, numbered as tween configurations store
// them: the numbers are saved data, never renumber. Each ease maps elapsed time to progress
// (0 at the start, 1 at the end; elastic and back ones leave [0, 1] on the way). Pure functions.
#pragma once

#include "platform/curve.h"

namespace kova::platform {

enum class Ease {
  Unset = 0,  // the library's default ease, kDefaultEase
  Linear = 1,
  InSine = 2, OutSine = 3, InOutSine = 4,
  InQuad = 5, OutQuad = 6, InOutQuad = 7,
  InCubic = 8, OutCubic = 9, InOutCubic = 10,
  InQuart = 11, OutQuart = 12, InOutQuart = 13,
  InQuint = 14, OutQuint = 15, InOutQuint = 16,
  InExpo = 17, OutExpo = 18, InOutExpo = 19,
  InCirc = 20, OutCirc = 21, InOutCirc = 22,
  InElastic = 23, OutElastic = 24, InOutElastic = 25,
  InBack = 26, OutBack = 27, InOutBack = 28,
  InBounce = 29, OutBounce = 30, InOutBounce = 31,
  // Strokes back and forth between start and end (see Evaluate).
  Flash = 32, InFlash = 33, OutFlash = 34, InOutFlash = 35,
  INTERNAL_Zero = 36,    // always 0: the value stays at the start
  INTERNAL_Custom = 37,  // progress read from a caller's AnimationCurve
};

enum class LoopType {
  Restart = 0,      // each loop starts again from the start value
  Yoyo = 1,         // every other loop runs backwards
  Incremental = 2,  // each loop starts where the last ended, adding the same change again
};

// What Unset and any number outside the table stand for.
inline constexpr Ease kDefaultEase = Ease::OutQuad;
// Back eases: how far they overshoot. Elastic eases: the amplitude. Flash eases: strokes.
inline constexpr float kDefaultOvershootOrAmplitude = 1.70158f;
// Elastic eases: 0 picks 0.3 of the eased span.
inline constexpr float kDefaultPeriod = 0;

// The enumerator's name ("OutQuad"), or "Unknown" for a number outside the table.
const char* EaseName(Ease ease);

// Progress of `ease` at `time` of `duration` (time clamped to [0, duration]; a duration of 0
// or less counts as finished). Every Out ease is the In ease mirrored, Out(t) = 1 - In(1 - t),
// and every InOut ease runs the In ease over the first half and the Out ease over the second.
// - Elastic: amplitude `overshootOrAmplitude` (below 1 counts as 1); `period` is the time of
//   one wobble, in the units of `duration`; 0 gives 0.3 of the duration (of a half for InOut).
// - Back: `overshootOrAmplitude` sets the overshoot (1.70158 overshoots by about 10%).
// - Flash kinds: the duration splits into N = round(|overshootOrAmplitude|) (at least 1) equal
//   strokes, alternately from start to end and back; with N odd the tween ends at its end
//   value, with N even back at its start (the default gives 2: out and back, one flash). Flash
//   strokes are linear, InFlash strokes speed up, OutFlash slow down, InOutFlash do both
//   (quadratic). `period` is not used.
// - INTERNAL_Custom: `customCurve` read at the normalized time (time / duration, 0 to 1);
//   without a curve the ease is linear.
float Evaluate(Ease ease, float time, float duration,
               float overshootOrAmplitude = kDefaultOvershootOrAmplitude, float period = kDefaultPeriod,
               const AnimationCurve* customCurve = nullptr);

}  // namespace kova::platform
