// The frame's drawing: every camera renders what the draw sources give it (the UI's canvases,
// renderers) into its target, in rising depth (cameras with a render texture in every render
// step, before anything else), clearing first as its clear flags say and
// drawing only inside its viewport; screen-space overlay canvases go on top of the screen last.
// The screen is rastered only when something looks at it: the first ScreenFrame() call after
// each render step rasters it (a window, a read-back, a screenshot, a test), and a headless
// run that never asks skips that work. Main thread; one per engine.
#pragma once

#include <functional>
#include <vector>

#include "platform/engine.h"
#include "platform/render/raster/frame_buffer.h"
#include "platform/render/screen_projector.h"

namespace kova::platform {

class Camera;

// What one draw item draws into: the camera's target, cut to its viewport.
struct DrawContext {
  FrameBuffer& frame;
  PixelRect viewport;
  const Camera* camera;  // null for the screen's overlay pass
  ScreenProjector projector;
};

// One sorted unit of a camera's drawing: a canvas (with what sorts with it) or a renderer.
// Items draw by sorting layer value, then order, a canvas before a renderer on a tie, then in
// the order the sources gave them.
struct DrawItem {
  int layerValue = 0;
  int order = 0;
  bool canvas = true;
  std::function<void(DrawContext&)> draw;
};

// Adds the items `camera` draws; a null camera asks for the screen's overlay pass.
using DrawSource = std::function<void(const Camera* camera, std::vector<DrawItem>& items)>;

class FrameRenderer final : public Object {
 public:
  FrameRenderer();

  // The running engine's, made (with its render-step hook) on first use.
  static FrameRenderer& Get();

  // Run before any drawing of a frame (the UI's layout and mesh rebuild); each must do its
  // work once per frame however often it is called.
  void AddPreparation(std::function<void()> prepare);
  void AddSource(DrawSource source);

  // The screen as the cameras and overlay canvases draw it, at the screen's size; rastered on
  // the first call after each render step (or before the first frame), kept until the next.
  const FrameBuffer& ScreenFrame();
  // How many times the screen was rastered since the engine started.
  int screenRasterCount() const { return screenRasters_; }

  // Draws one camera into `frame`: clear, then its sorted items inside its viewport.
  void RenderCamera(const Camera& camera, FrameBuffer& frame);

 protected:
  void OnDestroying() override;

 private:
  void RenderStep();
  void Prepare();
  void DrawItems(std::vector<DrawItem>& items, DrawContext& context);

  FrameHookId hook_ = 0;
  std::vector<std::function<void()>> preparations_;
  std::vector<DrawSource> sources_;
  FrameBuffer screen_;
  bool screenStale_ = true;
  int screenRasters_ = 0;
};

}  // namespace kova::platform
