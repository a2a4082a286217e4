// Tween handles for the scripts: made by the toolkit's shortcuts (and by Tween.To over a
// script's getter and setter), set up by chaining (`t:SetEase(Ease.OutBack):SetLoops(2)`),
// read back through their settings, and killed (one handle, or every tween of a target or an
// id through Tweens.KillByTarget and Tweens.KillById). A handle is a copy: every copy steers the one
// tween, and an ended tween's handle does nothing (IsActive false). Ease, LoopType and
// TweenClock are tables of the library's numbers. The colour gradient a gradient tween runs
// through is `ColorGradient` (the global `Gradient` is the toolkit's mesh effect), a copy built
// from GradientColorKey and GradientAlphaKey copies.
#include <functional>
#include <vector>

#include "platform/lua.h"
#include "platform/lua/binders/binders.h"
#include "platform/tween.h"

namespace kova::platform::lua {
namespace {

template <class V>
using Getter = std::function<V()>;
template <class V>
using Setter = std::function<void(V)>;

}  // namespace

void BindTween(lua_State* L) {
  DeclareClass<Tween>("Tween");
  Class<Tween>(L, "Tween")
      .Static("To", static_cast<Tween (*)(Getter<float>, Setter<float>, float, float)>(&Tween::To))
      .Static("To", static_cast<Tween (*)(Getter<Vector2>, Setter<Vector2>, Vector2, float)>(&Tween::To))
      .Static("To", static_cast<Tween (*)(Getter<Vector3>, Setter<Vector3>, Vector3, float)>(&Tween::To))
      .Static("To", static_cast<Tween (*)(Getter<Color>, Setter<Color>, Color, float)>(&Tween::To))
      .Method("IsActive", &Tween::IsActive)
      .Method("SetEase", static_cast<Tween& (Tween::*)(Ease, float, float)>(&Tween::SetEase),
              {Value(kDefaultOvershootOrAmplitude), Value(kDefaultPeriod)})
      .Method("SetEase", static_cast<Tween& (Tween::*)(AnimationCurve)>(&Tween::SetEase))
      .Method("SetLoops", &Tween::SetLoops)
      .Method("SetDelay", &Tween::SetDelay)
      .Method("SetSnapping", &Tween::SetSnapping)
      .Method("SetId", &Tween::SetId)
      .Method("SetTarget", &Tween::SetTarget)
      .Method("SetClock", &Tween::SetClock)
      .Method("SetOnStart", &Tween::SetOnStart)
      .Method("SetOnUpdate", &Tween::SetOnUpdate)
      .Method("SetOnStepComplete", &Tween::SetOnStepComplete)
      .Method("SetOnComplete", &Tween::SetOnComplete)
      .Method("Kill", &Tween::Kill)
      .Property("duration", &Tween::duration)
      .Property("ease", &Tween::ease)
      .Property("loops", &Tween::loops)
      .Property("loopType", &Tween::loopType)
      .Property("delay", &Tween::delay)
      .Property("snapping", &Tween::snapping)
      .Property("id", &Tween::id)
      .Property("target", &Tween::target)
      .Property("clock", &Tween::clock)
      .Property("completedLoops", &Tween::completedLoops);

  DeclareClass<Tweens>("Tweens");
  Class<Tweens>(L, "Tweens")
      .Static("KillByTarget", [](Object* target, bool complete) { return Tweens::KillByTarget(target, complete); })
      .Static("KillById", &Tweens::KillById, {Value(false)})
      .Static("IsTweening", [](Object* target) { return Tweens::IsTweening(target); })
      .Static("IsTweeningId", &Tweens::IsTweeningId);

  Enum<Ease>(L, "Ease",
             {{"Unset", Ease::Unset},           {"Linear", Ease::Linear},
              {"InSine", Ease::InSine},         {"OutSine", Ease::OutSine},
              {"InOutSine", Ease::InOutSine},   {"InQuad", Ease::InQuad},
              {"OutQuad", Ease::OutQuad},       {"InOutQuad", Ease::InOutQuad},
              {"InCubic", Ease::InCubic},       {"OutCubic", Ease::OutCubic},
              {"InOutCubic", Ease::InOutCubic}, {"InQuart", Ease::InQuart},
              {"OutQuart", Ease::OutQuart},     {"InOutQuart", Ease::InOutQuart},
              {"InQuint", Ease::InQuint},       {"OutQuint", Ease::OutQuint},
              {"InOutQuint", Ease::InOutQuint}, {"InExpo", Ease::InExpo},
              {"OutExpo", Ease::OutExpo},       {"InOutExpo", Ease::InOutExpo},
              {"InCirc", Ease::InCirc},         {"OutCirc", Ease::OutCirc},
              {"InOutCirc", Ease::InOutCirc},   {"InElastic", Ease::InElastic},
              {"OutElastic", Ease::OutElastic}, {"InOutElastic", Ease::InOutElastic},
              {"InBack", Ease::InBack},         {"OutBack", Ease::OutBack},
              {"InOutBack", Ease::InOutBack},   {"InBounce", Ease::InBounce},
              {"OutBounce", Ease::OutBounce},   {"InOutBounce", Ease::InOutBounce},
              {"Flash", Ease::Flash},           {"InFlash", Ease::InFlash},
              {"OutFlash", Ease::OutFlash},     {"InOutFlash", Ease::InOutFlash},
              {"INTERNAL_Zero", Ease::INTERNAL_Zero}, {"INTERNAL_Custom", Ease::INTERNAL_Custom}});
  Enum<LoopType>(L, "LoopType",
                 {{"Restart", LoopType::Restart}, {"Yoyo", LoopType::Yoyo}, {"Incremental", LoopType::Incremental}});
  Enum<TweenClock>(L, "TweenClock", {{"Scaled", TweenClock::Scaled}, {"Unscaled", TweenClock::Unscaled}});

  DeclareClass<GradientColorKey>("GradientColorKey");
  Class<GradientColorKey>(L, "GradientColorKey")
      .Constructor<>()
      .Constructor<Color, float>()
      .Field("color", &GradientColorKey::color)
      .Field("time", &GradientColorKey::time);
  DeclareClass<GradientAlphaKey>("GradientAlphaKey");
  Class<GradientAlphaKey>(L, "GradientAlphaKey")
      .Constructor<>()
      .Constructor<float, float>()
      .Field("alpha", &GradientAlphaKey::alpha)
      .Field("time", &GradientAlphaKey::time);
  using ColorKeys = std::vector<GradientColorKey>;
  using AlphaKeys = std::vector<GradientAlphaKey>;
  DeclareClass<ColorGradient>("ColorGradient");
  Class<ColorGradient>(L, "ColorGradient")
      .Constructor<>()
      .Constructor<ColorKeys, AlphaKeys, ColorGradient::Mode>()  // a missing mode blends
      .Method("Evaluate", &ColorGradient::Evaluate)
      .Property("colorKeys", &ColorGradient::colorKeys)
      .Property("alphaKeys", &ColorGradient::alphaKeys)
      .Property("mode", &ColorGradient::mode, &ColorGradient::SetMode);
  Enum<ColorGradient::Mode>(L, "ColorGradient.Mode",
                            {{"Blend", ColorGradient::Mode::Blend}, {"Fixed", ColorGradient::Mode::Fixed}});
}

}  // namespace kova::platform::lua
