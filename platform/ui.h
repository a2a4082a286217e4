// The retained UI layer: rect transforms, canvases with their scaler and groups, conversions
// between screen points and rects, graphics (image, raw image, text) with mesh effects, masks,
// layout, and ray casting through canvases. Main thread; the layout and mesh rebuilds run in
// the engine's render step.
#pragma once

#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/graphics/font.h"
#include "platform/ui/graphics/graphic.h"
#include "platform/ui/graphics/image.h"
#include "platform/ui/graphics/mask.h"
#include "platform/ui/graphics/maskable_graphic.h"
#include "platform/ui/graphics/material_modifier.h"
#include "platform/ui/graphics/mesh_effect.h"
#include "platform/ui/graphics/raw_image.h"
#include "platform/ui/graphics/rect_mask_2d.h"
#include "platform/ui/graphics/shadow.h"
#include "platform/ui/graphics/text.h"
#include "platform/ui/graphics/vertex_helper.h"
#include "platform/ui/layout/content_size_fitter.h"
#include "platform/ui/layout/layout_element.h"
#include "platform/ui/layout/layout_rebuilder.h"
#include "platform/ui/layout/layout_utility.h"
#include "platform/ui/raycast/base_raycaster.h"
#include "platform/ui/raycast/graphic_raycaster.h"
#include "platform/ui/raycast/raycast_filter.h"
#include "platform/ui/raycast/raycast_result.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/rect_transform_utility.h"
#include "platform/ui/sorting_layer.h"
#include "platform/ui/text_generator.h"
#include "platform/ui/ui_behaviour.h"
