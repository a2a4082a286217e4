/*
 * Turns what the draw sources give into pixels at two moments. The render step draws the cameras
 * that have a target texture and marks the screen stale; ScreenFrame draws the other cameras and
 * the overlay items once its image is asked for. Both run the preparations before they draw and
 * share RenderCamera, which clears, collects, sorts and draws, then runs the after-render hooks.
 * An exception from a preparation or an item is reported and the rest go on.
 */
#include "platform/render/frame_renderer.h"

#include <algorithm>

#include "platform/app/screen.h"
#include "platform/console.h"
#include "platform/render/camera.h"
#include "platform/render/camera_after_render.h"
#include "platform/render/render_texture.h"
#include "platform/render/renderer.h"

namespace kova::platform {
namespace {

// Does not keep the renderer alive: after its destruction this reads null and Get makes a new one.
Ref<FrameRenderer>& current() {
  static Ref<FrameRenderer> renderer;
  return renderer;
}

// Cameras in rising depth, those of equal depth in the order they were enabled.
std::vector<Camera*> CamerasByDepth(bool withTarget) {
  std::vector<Camera*> cameras;
  for (Camera* camera : Camera::allCameras()) {
    // Any target texture counts, even a kind RenderStep cannot draw into, so such a camera does
    // not fall back to the screen.
    if ((camera->targetTexture() != nullptr) == withTarget) cameras.push_back(camera);
  }
  std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->depth() < b->depth(); });
  return cameras;
}

}  // namespace

FrameRenderer::FrameRenderer() : Object("Frame Renderer") {}

FrameRenderer& FrameRenderer::Get() {
  if (FrameRenderer* renderer = current().Get()) return *renderer;
  auto* renderer = Object::Create<FrameRenderer>();
  // Stored before the source and hook are added, so a Get call made meanwhile finds this renderer
  // instead of making a second.
  current() = renderer;
  renderer->AddSource(Renderer::CollectItems);
  const Ref<FrameRenderer> ref = renderer;
  // The hook captures a Ref, not a plain pointer, so a call after the renderer's destruction does
  // nothing.
  renderer->hook_ = Engine::Current().AddFrameHook(FrameStep::Render, [ref] {
    if (FrameRenderer* live = ref.Get()) live->RenderStep();
  });
  return *renderer;
}

void FrameRenderer::AddPreparation(std::function<void()> prepare) { preparations_.push_back(std::move(prepare)); }

void FrameRenderer::AddSource(DrawSource source) { sources_.push_back(std::move(source)); }

void FrameRenderer::RenderStep() {
  // Set before the early return, so the screen goes stale even when no camera has a target.
  screenStale_ = true;
  const std::vector<Camera*> cameras = CamerasByDepth(true);
  if (cameras.empty()) return;
  Prepare();
  for (const Camera* camera : cameras) {
    // Only render textures take drawing; a camera aimed at another kind draws nothing.
    if (auto* target = dynamic_cast<RenderTexture*>(camera->targetTexture())) RenderCamera(*camera, target->frame());
  }
}

void FrameRenderer::Prepare() {
  for (const auto& prepare : preparations_) {
    try {
      prepare();
    } catch (...) {
      Console::ReportCurrentException();
    }
  }
}

const FrameBuffer& FrameRenderer::ScreenFrame() {
  // A changed screen size forces a new raster without waiting for the next render step.
  if (!screenStale_ && screen_.width() == Screen::Width() && screen_.height() == Screen::Height()) return screen_;
  screenStale_ = false;
  ++screenRasters_;
  Prepare();
  screen_.Resize(Screen::Width(), Screen::Height());
  screen_.Clear({0, 0, 0, 255}, screen_.bounds());
  for (const Camera* camera : CamerasByDepth(false)) RenderCamera(*camera, screen_);

  std::vector<DrawItem> items;
  for (const DrawSource& source : sources_) source(nullptr, items);
  // Stencil values left by the cameras must not mask the overlay.
  screen_.ClearStencil(screen_.bounds());
  DrawContext context{screen_, screen_.bounds(), nullptr, ScreenProjector()};
  DrawItems(items, context);
  return screen_;
}

void FrameRenderer::RenderCamera(const Camera& camera, FrameBuffer& frame) {
  // A viewport wholly outside the frame ends the call before any clearing, drawing or hook.
  const PixelRect viewport = PixelRect::Covering(camera.pixelRect()).Intersect(frame.bounds());
  if (viewport.empty()) return;
  switch (camera.clearFlags()) {
    case CameraClearFlags::Skybox:  // no sky here: the background colour stands in for it
    case CameraClearFlags::SolidColor: frame.Clear(Color32::FromColor(camera.backgroundColor()), viewport); break;
    case CameraClearFlags::Depth:
    case CameraClearFlags::Nothing: break;
  }
  // Stencil is cleared whatever the flags say, while depth survives under Nothing. Under Depth the
  // colours stay but old depth values no longer hide what this camera draws.
  frame.ClearStencil(viewport);
  if (camera.clearFlags() != CameraClearFlags::Nothing) frame.ClearDepth(viewport);
  std::vector<DrawItem> items;
  for (const DrawSource& source : sources_) source(&camera, items);
  DrawContext context{frame, viewport, &camera, ScreenProjector(camera)};
  DrawItems(items, context);
  CameraAfterRender::Run(camera, context);
}

void FrameRenderer::DrawItems(std::vector<DrawItem>& items, DrawContext& context) {
  // For example, a renderer at layer 0, order 5, a canvas at the same place and a renderer at
  // layer -1, order 9 draw as the last one, the canvas, then the first.
  std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.layerValue != b.layerValue) return a.layerValue < b.layerValue;
    if (a.order != b.order) return a.order < b.order;
    return a.canvas && !b.canvas;
  });
  for (const DrawItem& item : items) {
    try {
      item.draw(context);
    } catch (...) {
      Console::ReportCurrentException();
    }
  }
}

void FrameRenderer::OnDestroying() {
  // Without a current engine there is nothing to take the hook from.
  if (Engine::HasCurrent()) Engine::Current().RemoveFrameHook(hook_);
}

}  // namespace kova::platform
