// The retained UI layer: rect transforms, canvases with their scaler and groups, the
// conversions between screen points and rects, graphics (image, raw image) with their mesh
// rebuild, ray casting through canvases, the event system and the selectables. Main thread;
// input is delivered in the engine's input step, the layout and mesh rebuilds run in its
// render step.
#pragma once

#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/events/event_data.h"
#include "platform/ui/events/event_dispatch.h"
#include "platform/ui/events/event_handlers.h"
#include "platform/ui/events/event_system.h"
#include "platform/ui/events/ui_event.h"
#include "platform/ui/graphics/graphic.h"
#include "platform/ui/graphics/image.h"
#include "platform/ui/graphics/maskable_graphic.h"
#include "platform/ui/graphics/material_modifier.h"
#include "platform/ui/graphics/raw_image.h"
#include "platform/ui/graphics/vertex_helper.h"
#include "platform/ui/raycast/base_raycaster.h"
#include "platform/ui/raycast/graphic_raycaster.h"
#include "platform/ui/raycast/raycast_filter.h"
#include "platform/ui/raycast/raycast_result.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/rect_transform_utility.h"
#include "platform/ui/selectables/button.h"
#include "platform/ui/selectables/input_field.h"
#include "platform/ui/selectables/scroll_rect.h"
#include "platform/ui/selectables/scrollbar.h"
#include "platform/ui/selectables/selectable.h"
#include "platform/ui/selectables/slider.h"
#include "platform/ui/selectables/toggle.h"
#include "platform/ui/selectables/toggle_group.h"
#include "platform/ui/sorting_layer.h"
#include "platform/ui/ui_behaviour.h"
