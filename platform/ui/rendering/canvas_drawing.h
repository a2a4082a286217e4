// Inside the UI layer: the canvases' part of the frame's drawing. Each root canvas gives the
// camera that draws it one item per sorting canvas (itself, and each nested canvas that
// overrides sorting), holding its graphics in hierarchy order; a graphic draws its mesh with
// its material for rendering (stencil state, gray), its texture, its colour times the
// renderer's colour and the canvas groups' alpha above it, cut to its rect masks' rectangle.
// Overlay canvases (and screen-space-camera ones without a camera) draw in the overlay pass;
// camera and world-space canvases draw with their camera, when its culling mask has their layer.
#pragma once

#include <vector>

#include "platform/render/frame_renderer.h"

namespace kova::platform::detail {

// A DrawSource: the canvas items `camera` draws (null: the overlay pass).
void CollectCanvasItems(const Camera* camera, std::vector<DrawItem>& items);

}  // namespace kova::platform::detail
