// Render textures: a texture that cameras draw into (Camera::SetTargetTexture) and graphics
// and materials sample like any other. Cameras with one render first in every frame's render
// step, whether or not the screen is looked at, since what they draw is read (model views, hit
// tests). The active render texture is what Texture2D::ReadPixels reads instead of the screen.
// Main thread.
#pragma once

#include "platform/render/raster/frame_buffer.h"
#include "platform/render/texture.h"

namespace kova::platform {

class RenderTexture : public Texture {
 public:
  // `depth` (the depth buffer's bits) is kept for callers that read it; drawing always has
  // a depth buffer. ArgumentOutOfRangeException for a width or height below 1.
  RenderTexture(int width, int height, int depth = 24, std::string name = {});

  int depth() const { return depth_; }
  // What the cameras drew: transparent black until one did.
  const FrameBuffer& frame() const { return frame_; }
  FrameBuffer& frame() { return frame_; }

  // Null: the screen.
  static RenderTexture* active();
  static void SetActive(RenderTexture* texture);

 private:
  int depth_;
  FrameBuffer frame_;
};

}  // namespace kova::platform
