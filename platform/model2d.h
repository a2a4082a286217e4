// The 2D skeletal-animation runtime, as far as the client uses it: skeleton data (animation and
// skin names, a release operation), animation states with their completion event, and the
// component that plays a skeleton.
#pragma once

#include "platform/model2d/animation_state.h"
#include "platform/model2d/skeleton_animation.h"
#include "platform/model2d/skeleton_data.h"
