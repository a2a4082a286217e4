// The platform's classes that cross to the scripts by copy (stack.h, CopiedClass): tween
// handles, animation curves and their key frames, colour gradients and their keys. Each push is
// a new userdata; a script that changes a curve changes its own copy, and a tween handle's
// copies all steer the one tween.
#pragma once

#include <type_traits>

#include "platform/curve.h"
#include "platform/lua/stack.h"
#include "platform/tween/color_gradient.h"
#include "platform/tween/tween.h"

namespace kova::platform::lua {

template <>
struct CopiedClass<Tween> : std::true_type {};
template <>
struct CopiedClass<AnimationCurve> : std::true_type {};
template <>
struct CopiedClass<Keyframe> : std::true_type {};
template <>
struct CopiedClass<ColorGradient> : std::true_type {};
template <>
struct CopiedClass<GradientColorKey> : std::true_type {};
template <>
struct CopiedClass<GradientAlphaKey> : std::true_type {};

}  // namespace kova::platform::lua
