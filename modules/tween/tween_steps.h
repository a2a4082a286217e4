// What each tween kind does to an object: the tween a step makes and the initial value it
// sets. Kinds that need a UI rectangle (and DoColor a graphic too) do nothing elsewhere; the
// authoring-only kinds 14 to 16 raise ArgumentOutOfRangeException. Main thread.
#pragma once

#include "modules/tween/tween_node.h"
#include "platform/tween.h"

namespace kova::tween_steps {

// The step's tween over `duration` seconds, with its ease and loops set; empty when the
// object does not suit the kind.
platform::Tween MakeTween(platform::GameObject& object, const TweenNode& node, float duration);
// Puts the object at the step's initial value (InitArgs).
void ApplyInitial(platform::GameObject& object, const TweenNode& node);

}  // namespace kova::tween_steps
