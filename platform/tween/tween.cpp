/*
 * Gives tween handles their behaviour while the tween's data stays in TweenLibrary. The To
 * functions check their accessors, wrap them in a channel that suits the value's type, and pass it
 * with the duration to Add, which answers the handle. Setters, readers and Kill look the
 * TweenState up again with Find on each call; null means the tween has ended, so setters do
 * nothing and readers answer a default. The Tweens functions instead pass a test on the state to
 * KillWhere or Any.
 */
#include "platform/tween/tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/tween/tween_channels.h"
#include "platform/tween/tween_library.h"

namespace kova::platform {
namespace {

using detail::TweenLibrary;
using detail::TweenState;

// Refuses an empty std::function while the tween is being made; called later, it would throw
// std::bad_function_call in a step far from the mistake. The getter is tested first, so it is the
// one named when both are empty.
template <class Getter, class Setter>
void RequireAccessors(const Getter& getter, const Setter& setter) {
  if (!getter) throw ArgumentNullException("A tween needs a getter", "getter");
  if (!setter) throw ArgumentNullException("A tween needs a setter", "setter");
}

// Shared by the types that move component by component. The check has to come before the moves,
// since a moved-from std::function may be empty or not.
template <class T>
Tween ComponentTween(std::function<T()> getter, std::function<void(T)> setter, T endValue, float duration) {
  RequireAccessors(getter, setter);
  return TweenLibrary::Instance().Add(
      std::make_unique<detail::ComponentChannel<T>>(std::move(getter), std::move(setter), endValue), duration);
}

// An empty callback becomes a null pointer, which is how a setter clears one. With shared
// ownership, code running a callback can hold its own reference while that callback replaces
// itself or ends its tween.
detail::SharedCallback Share(Tween::Callback callback) {
  return callback ? std::make_shared<const Tween::Callback>(std::move(callback)) : nullptr;
}

}  // namespace

Tween Tween::To(std::function<float()> getter, std::function<void(float)> setter, float endValue, float duration) {
  return ComponentTween(std::move(getter), std::move(setter), endValue, duration);
}

Tween Tween::To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 endValue,
                float duration) {
  return ComponentTween(std::move(getter), std::move(setter), endValue, duration);
}

Tween Tween::To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 endValue,
                float duration) {
  return ComponentTween(std::move(getter), std::move(setter), endValue, duration);
}

Tween Tween::To(std::function<Vector4()> getter, std::function<void(Vector4)> setter, Vector4 endValue,
                float duration) {
  return ComponentTween(std::move(getter), std::move(setter), endValue, duration);
}

Tween Tween::To(std::function<Color()> getter, std::function<void(Color)> setter, Color endValue, float duration) {
  return ComponentTween(std::move(getter), std::move(setter), endValue, duration);
}

// Rotations need their own channel: it turns along the arc between unit quaternions, where moving
// x, y, z and w separately would not keep unit length.
Tween Tween::To(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter, Quaternion endValue,
                float duration) {
  RequireAccessors(getter, setter);
  return TweenLibrary::Instance().Add(
      std::make_unique<detail::RotationChannel>(std::move(getter), std::move(setter), endValue), duration);
}

// The channel calls the getter at every step, not just at the start, so the getter must answer the
// live colour. Each step adds only the difference from the last one: a change of 0.4 in red at
// progress 0.25 and then 0.5 adds 0.1 twice.
Tween Tween::ToBlendable(std::function<Color()> getter, std::function<void(Color)> setter, Color endValue,
                         float duration) {
  RequireAccessors(getter, setter);
  return TweenLibrary::Instance().Add(
      std::make_unique<detail::BlendableColorChannel>(std::move(getter), std::move(setter), endValue), duration);
}

// No getter is asked for, because the gradient alone decides the colour at each progress.
Tween Tween::ToGradient(std::function<void(Color)> setter, ColorGradient gradient, float duration) {
  if (!setter) throw ArgumentNullException("A tween needs a setter", "setter");
  return TweenLibrary::Instance().Add(std::make_unique<detail::GradientChannel>(std::move(setter), std::move(gradient)),
                                      duration);
}

// The getter matters even though the end text is given: the start text helps set the count. Typing
// "Hi" over "Hello" counts to 5, so the old tail is gone by the end.
Tween Tween::ToText(std::function<std::string()> getter, std::function<void(std::string)> setter,
                    std::string endText, float duration, bool richText) {
  RequireAccessors(getter, setter);
  return TweenLibrary::Instance().Add(
      std::make_unique<detail::TextChannel>(std::move(getter), std::move(setter), std::move(endText), richText),
      duration);
}

bool Tween::IsActive() const { return TweenLibrary::Instance().Find(*this) != nullptr; }

// The number is stored unchecked; Evaluate puts the default in place of Unset or an unknown number
// when it runs. ease() therefore answers the number as it was set, Unset included.
Tween& Tween::SetEase(Ease ease, float overshootOrAmplitude, float period) {
  if (TweenState* t = TweenLibrary::Instance().Find(*this)) {
    t->ease = ease;
    t->overshootOrAmplitude = overshootOrAmplitude;
    t->period = period;
    // INTERNAL_Custom keeps a curve set earlier, as it is the one ease that reads it.
    if (ease != Ease::INTERNAL_Custom) t->curve.reset();
  }
  return *this;
}

// The overshoot and period are left alone, since the custom ease does not read them.
Tween& Tween::SetEase(AnimationCurve curve) {
  if (TweenState* t = TweenLibrary::Instance().Find(*this)) {
    t->ease = Ease::INTERNAL_Custom;
    t->curve = std::move(curve);
  }
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType loopType) {
  if (TweenState* t = TweenLibrary::Instance().Find(*this)) {
    // Negative counts become -1, the single mark for endless, and 0 becomes 1: -5 gives -1, 0
    // gives 1, 3 stays 3.
    t->loops = loops < 0 ? -1 : std::max(loops, 1);
    t->loopType = loopType;
  }
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  TweenState* t = TweenLibrary::Instance().Find(*this);
  // A started tween has already used up its delay, so a new one is ignored. NaN fails the
  // comparison and gives 0.
  if (t != nullptr && !t->started) t->delay = seconds > 0 ? seconds : 0;
  return *this;
}

Tween& Tween::SetSnapping(bool snapping) {
  if (TweenState* t = TweenLibrary::Instance().Find(*this)) t->snapping = snapping;
  return *this;
}

Tween& Tween::SetId(Value id) {
  if (TweenState* t = TweenLibrary::Instance().Find(*this)) t->id = std::move(id);
  return *this;
}

Tween& Tween::SetTarget(Object* target) {
  if (TweenState* t = TweenLibrary::Instance().Find(*this)) {
    t->target = target;
    // Kept beside the reference so that a tween whose target was destroyed can be told from one
    // that never had a target.
    t->hasTarget = target != nullptr;
  }
  return *this;
}

Tween& Tween::SetClock(TweenClock clock) {
  if (TweenState* t = TweenLibrary::Instance().Find(*this)) t->clock = clock;
  return *this;
}

Tween& Tween::SetOnStart(Callback callback) {
  if (TweenState* t = TweenLibrary::Instance().Find(*this)) t->onStart = Share(std::move(callback));
  return *this;
}

Tween& Tween::SetOnUpdate(Callback callback) {
  if (TweenState* t = TweenLibrary::Instance().Find(*this)) t->onUpdate = Share(std::move(callback));
  return *this;
}

Tween& Tween::SetOnStepComplete(Callback callback) {
  if (TweenState* t = TweenLibrary::Instance().Find(*this)) t->onStepComplete = Share(std::move(callback));
  return *this;
}

Tween& Tween::SetOnComplete(Callback callback) {
  if (TweenState* t = TweenLibrary::Instance().Find(*this)) t->onComplete = Share(std::move(callback));
  return *this;
}

void Tween::Kill(bool complete) {
  if (TweenState* t = TweenLibrary::Instance().Find(*this)) TweenLibrary::Instance().Kill(*t, complete);
}

float Tween::duration() const {
  const TweenState* t = TweenLibrary::Instance().Find(*this);
  return t ? t->duration : 0;
}

Ease Tween::ease() const {
  const TweenState* t = TweenLibrary::Instance().Find(*this);
  return t ? t->ease : kDefaultEase;
}

int Tween::loops() const {
  const TweenState* t = TweenLibrary::Instance().Find(*this);
  return t ? t->loops : 1;
}

LoopType Tween::loopType() const {
  const TweenState* t = TweenLibrary::Instance().Find(*this);
  return t ? t->loopType : LoopType::Restart;
}

float Tween::delay() const {
  const TweenState* t = TweenLibrary::Instance().Find(*this);
  return t ? static_cast<float>(t->delay) : 0;
}

bool Tween::snapping() const {
  const TweenState* t = TweenLibrary::Instance().Find(*this);
  return t != nullptr && t->snapping;
}

Value Tween::id() const {
  const TweenState* t = TweenLibrary::Instance().Find(*this);
  return t ? t->id : Value();
}

Object* Tween::target() const {
  const TweenState* t = TweenLibrary::Instance().Find(*this);
  return t ? t->target.Get() : nullptr;
}

TweenClock Tween::clock() const {
  const TweenState* t = TweenLibrary::Instance().Find(*this);
  return t ? t->clock : TweenClock::Scaled;
}

int Tween::completedLoops() const {
  const TweenState* t = TweenLibrary::Instance().Find(*this);
  // Capped at the largest int, so the count of a long endless tween stops there instead of
  // wrapping.
  return t ? static_cast<int>(std::min<std::int64_t>(t->loop, std::numeric_limits<int>::max())) : 0;
}

int Tweens::KillByTarget(const Object* target, bool complete) {
  if (target == nullptr) return 0;
  // The cast only lets a const pointer fill a Ref; the object is compared, not changed.
  const Ref<Object> wanted(const_cast<Object*>(target));
  return TweenLibrary::Instance().KillWhere([&](const TweenState& t) { return t.hasTarget && t.target == wanted; },
                                            complete);
}

int Tweens::KillById(const Value& id, bool complete) {
  // Nil means no id, so without this test it would match the tweens that were never given one.
  if (id.IsNil()) return 0;
  return TweenLibrary::Instance().KillWhere([&](const TweenState& t) { return t.id == id; }, complete);
}

int Tweens::KillAll(bool complete) {
  return TweenLibrary::Instance().KillWhere([](const TweenState&) { return true; }, complete);
}

bool Tweens::IsTweening(const Object* target) {
  if (target == nullptr) return false;
  const Ref<Object> wanted(const_cast<Object*>(target));
  // Stricter than the test in KillByTarget: the tween's target must also still be live.
  return TweenLibrary::Instance().Any([&](const TweenState& t) { return t.hasTarget && t.target && t.target == wanted; });
}

bool Tweens::IsTweeningId(const Value& id) {
  if (id.IsNil()) return false;
  return TweenLibrary::Instance().Any([&](const TweenState& t) { return t.id == id; });
}

int Tweens::RunningCount() { return TweenLibrary::Instance().RunningCount(); }

}  // namespace kova::platform
