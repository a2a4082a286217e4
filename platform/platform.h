// The platform layer's umbrella header, and its registration step: RegisterTypes declares the
// layer's types in the type registry (group "Engine"; their names are the run-time class names
// of Values and the scripts). Call it once at start-up, on the main thread, before other layers
// register theirs.
#pragma once

#include "platform/console.h"
#include "platform/core.h"
#include "platform/engine.h"
#include "platform/math.h"
#include "platform/reflection.h"
#include "platform/tween.h"

namespace kova::platform {

void RegisterTypes();

}  // namespace kova::platform
