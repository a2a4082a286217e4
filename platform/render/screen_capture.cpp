/*
 * Encodes the screen frame as a PNG in memory, then writes it over any file at the path. The
 * stream test after the write covers a failed open too, since the failure state stays set.
 */
#include "platform/render/screen_capture.h"

#include <fstream>

#include "platform/core.h"
#include "platform/render/frame_renderer.h"
#include "platform/render/png_encoder.h"

namespace kova::platform {

void WriteScreenPng(const std::string& path) {
  const FrameBuffer& screen = FrameRenderer::Get().ScreenFrame();
  const std::vector<std::uint8_t> png = EncodePixelsToPNG(screen.pixels(), screen.width(), screen.height(), false);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  if (!out) throw IOException("Cannot write the screenshot " + path);
}

}  // namespace kova::platform
