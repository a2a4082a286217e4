// The tween kind of the platform layer: tweens of floats, vectors, rotations, colours and texts
// with eases, loops, delays, ids, targets and callbacks, and shortcuts on engine properties.
// Main thread only; tweens are stepped in the engine's Tweens step (platform/tween/tween.h).
#pragma once

#include "platform/tween/color_gradient.h"
#include "platform/tween/ease.h"
#include "platform/tween/transform_shortcuts.h"
#include "platform/tween/tween.h"
#include "platform/tween/typewriter.h"
#include "platform/tween/ui_shortcuts.h"
