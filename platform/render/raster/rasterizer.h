// The software rasterizer: triangles with interpolated texture coordinates and colours into a
// FrameBuffer, textured (point or bilinear, by the texture's wrap mode), alpha blended or added, cut to a
// clip rectangle and tested against the 8-bit stencil. Pure drawing: it never reads outside a
// texture, an index list or the frame; degenerate, non-finite or out-of-range triangles draw
// nothing. Any thread, one frame at a time.
#pragma once

#include <cstdint>
#include <span>

#include "platform/render/material.h"
#include "platform/render/raster/frame_buffer.h"
#include "platform/render/shader.h"

namespace kova::platform {

class Texture;

// Positions in frame pixels (pixel centres at half units, y up); colour channels 0 to 1; z the
// depth from 0 (near plane) to 1 (far plane), used by the depth test only. For perspective
// drawing q is 1 / the distance from the eye, and u, v and the colour come multiplied by it.
struct RasterVertex {
  float x = 0, y = 0;
  float u = 0, v = 0;
  Color color = Color::White();
  float z = 0;
  float q = 1;
};

// The stencil test (reference & readMask against the stored value & readMask) and what a
// drawn pixel does to the stored value (through writeMask). Always/Keep leaves it alone.
struct StencilState {
  CompareFunction compare = CompareFunction::Always;
  StencilOp pass = StencilOp::Keep;
  std::uint8_t reference = 0;
  std::uint8_t readMask = 255;
  std::uint8_t writeMask = 255;
};

struct RasterState {
  const Texture* texture = nullptr;  // null: white; an unloaded texture draws nothing
  bool gray = false;                   // colours become their luminance after texturing
  PixelRect clip;                      // nothing is drawn outside (cut to the frame as well)
  StencilState stencil;
  int colorMask = ColorWriteMask::All;
  BlendMode blend = BlendMode::Alpha;
  // Pixels nearer than the stored depth (and between the planes) draw and store theirs.
  bool depthTest = false;
  // Texture coordinates and colours are divided back by the interpolated q at each pixel.
  bool perspective = false;
};

// Pixels whose final alpha is below this are discarded: no colour, no stencil write (the UI's
// alpha clip, so a mask's transparent texels do not mask).
inline constexpr float kAlphaDiscard = 0.001f;

// Triangles of three indices each into `vertices`; a partial triangle at the end is dropped.
// Adjacent triangles share edges without gaps or double-blended pixels.
void DrawTriangles(FrameBuffer& frame, std::span<const RasterVertex> vertices, std::span<const int> indices,
                   const RasterState& state);

}  // namespace kova::platform
