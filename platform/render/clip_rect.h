// What the UI's clipping shaders ask of a renderer's drawing: "UI/Particles/Hidden" draws
// nothing, and the clip variants (a shader declaring "_MinX", "_MinY", "_MaxX", "_MaxY") draw
// only inside that world rectangle. The rectangle is unbounded until a caller sets it.
// Main thread, inside a camera's draw.
#pragma once

#include <limits>

#include "platform/render/frame_renderer.h"

namespace kova::platform {

class Material;

// The value of an unset side: nothing is cut there.
inline constexpr float kUnboundedClip = std::numeric_limits<float>::max();

bool DrawsNothing(const Material* material);
// The pixels of the context's viewport that the material's world rectangle covers, at the
// world depth `z`; the whole viewport without a clip rectangle or with one that is unbounded.
PixelRect WorldClipPixels(const DrawContext& context, const Material* material, float z);

}  // namespace kova::platform
