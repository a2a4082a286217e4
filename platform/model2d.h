// The 2D model runtimes, as far as the client uses them. The skeletal-animation runtime:
// skeleton data (animation and skin names, a release operation), animation states with their
// completion event, and the component that plays a skeleton. The layered-model runtime: a
// model document of parameters, bones and textured parts, its motions, and the sample
// framework around it (motion manager, eye blink, target point, model matrix, physics).
#pragma once

#include "platform/layered_model/eye_blink.h"
#include "platform/layered_model/layered_model.h"
#include "platform/layered_model/layered_model_runtime.h"
#include "platform/layered_model/layered_motion.h"
#include "platform/layered_model/model_matrix.h"
#include "platform/layered_model/motion_queue_manager.h"
#include "platform/layered_model/pendulum_physics.h"
#include "platform/layered_model/target_point.h"
#include "platform/model2d/animation_state.h"
#include "platform/model2d/skeleton_animation.h"
#include "platform/model2d/skeleton_data.h"
