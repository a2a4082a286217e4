// Animation curves for the scripts: `AnimationCurve.New({Keyframe.New(0, 0), ...})`, the two
// ready-made curves, keys added and read, evaluation and the wrap modes (WrapMode). Curves and
// key frames are copies: `c.keys` is a fresh array, and a curve given to a tween is copied.
#include <vector>

#include "platform/curve.h"
#include "platform/lua.h"
#include "platform/lua/binders/binders.h"

namespace kova::platform::lua {

void BindCurve(lua_State* L) {
  DeclareClass<Keyframe>("Keyframe");
  Class<Keyframe>(L, "Keyframe")
      .Constructor<>()
      .Constructor<float, float>()
      .Constructor<float, float, float, float>()
      .Field("time", &Keyframe::time)
      .Field("value", &Keyframe::value)
      .Field("inTangent", &Keyframe::inTangent)
      .Field("outTangent", &Keyframe::outTangent);

  DeclareClass<AnimationCurve>("AnimationCurve");
  Class<AnimationCurve>(L, "AnimationCurve")
      .Constructor<>()
      .Constructor<std::vector<Keyframe>>()
      .Static("Linear", &AnimationCurve::Linear)
      .Static("EaseInOut", &AnimationCurve::EaseInOut)
      .Method("AddKey", static_cast<int (AnimationCurve::*)(const Keyframe&)>(&AnimationCurve::AddKey))
      .Method("AddKey", static_cast<int (AnimationCurve::*)(float, float)>(&AnimationCurve::AddKey))
      .Method("Evaluate", &AnimationCurve::Evaluate)
      .Property("keys", &AnimationCurve::keys)
      .Property("length", &AnimationCurve::length)
      .Property("preWrapMode", &AnimationCurve::preWrapMode, &AnimationCurve::SetPreWrapMode)
      .Property("postWrapMode", &AnimationCurve::postWrapMode, &AnimationCurve::SetPostWrapMode);
  Enum<WrapMode>(L, "WrapMode", {{"Clamp", WrapMode::Clamp}, {"Loop", WrapMode::Loop}, {"PingPong", WrapMode::PingPong}});
}

}  // namespace kova::platform::lua
