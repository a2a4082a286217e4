// The retained UI layer: rect transforms, canvases with their scaler and groups, and the
// conversions between screen points and rects. Main thread; the layout and mesh rebuilds run
// in the engine's render step.
#pragma once

#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/rect_transform_utility.h"
#include "platform/ui/sorting_layer.h"
#include "platform/ui/ui_behaviour.h"
