// Test helpers for the renderer: a UI fixture with a small screen, makers of test textures
// and sprites, and the screen as the cameras and canvases draw it after a frame.
#pragma once

#include <functional>
#include <string>

#include "platform/render.h"
#include "tests/platform/render/golden_image.h"
#include "tests/platform/ui/ui_fixture.h"

namespace kova::platform::testing {

class RenderFixture : public UiFixture {
 protected:
  static constexpr int kWidth = 160;
  static constexpr int kHeight = 120;

  void SetUp() override {
    UiFixture::SetUp();
    Screen::SetSize(kWidth, kHeight);
  }

  // One frame, then the screen.
  const FrameBuffer& Frame() {
    StepFrames(1);
    return FrameRenderer::Get().ScreenFrame();
  }

  // A texture whose pixel (x, y) is `paint(x, y)`.
  static Texture2D* MakeTexture(int width, int height, const std::function<Color32(int x, int y)>& paint,
                                const std::string& name = "test") {
    std::vector<Color32> pixels;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) pixels.push_back(paint(x, y));
    }
    return Object::Create<Texture2D>(width, height, std::move(pixels), true, name);
  }
  static Texture2D* Solid(const Color32& color, int size = 4) {
    return MakeTexture(size, size, [color](int, int) { return color; });
  }
};

}  // namespace kova::platform::testing
