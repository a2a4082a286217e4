/*
 * Turns the scaler's settings and the canvas's pixel size into one scale factor and hands it to
 * the canvas. The setters, OnEnable and the per-frame Update all lead to Handle, which works out
 * the factor afresh each time. Repeating it is cheap because the canvas ignores a factor equal to
 * its own.
 */
#include "platform/ui/canvas_scaler.h"

#include <algorithm>
#include <cmath>

#include "platform/app/screen.h"
#include "platform/ui/canvas.h"

namespace kova::platform {
namespace {

constexpr float kFallbackDpi = 96;

// Infinity and NaN fail as well; the setters use this to keep divisors and scales usable.
bool Positive(float v) { return std::isfinite(v) && v > 0; }

}  // namespace

void CanvasScaler::SetUiScaleMode(ScaleMode mode) {
  uiScaleMode_ = mode;
  Handle();
}

void CanvasScaler::SetScaleFactor(float factor) {
  if (!Positive(factor)) return;
  scaleFactor_ = factor;
  Handle();
}

void CanvasScaler::SetReferenceResolution(const Vector2& resolution) {
  if (!Positive(resolution.x) || !Positive(resolution.y)) return;
  referenceResolution_ = resolution;
  Handle();
}

void CanvasScaler::SetScreenMatchMode(ScreenMatchMode mode) {
  screenMatchMode_ = mode;
  Handle();
}

void CanvasScaler::SetMatchWidthOrHeight(float match) {
  if (!std::isfinite(match)) return;
  matchWidthOrHeight_ = std::clamp(match, 0.0f, 1.0f);
  Handle();
}

void CanvasScaler::SetDefaultSpriteDPI(float dpi) {
  if (!Positive(dpi)) return;
  defaultSpriteDPI_ = dpi;
  Handle();
}

void CanvasScaler::SetReferencePixelsPerUnit(float pixels) {
  if (!Positive(pixels)) return;
  referencePixelsPerUnit_ = pixels;
  Handle();
}

void CanvasScaler::SetDynamicPixelsPerUnit(float pixels) {
  if (!Positive(pixels)) return;
  dynamicPixelsPerUnit_ = pixels;
  Handle();
}

void CanvasScaler::Handle() {
  if (!IsActive()) return;
  Canvas* canvas = GetComponent<Canvas>();
  if (canvas == nullptr || !canvas->isRootCanvas()) return;
  canvas->SetReferencePixelsPerUnit(referencePixelsPerUnit_);
  if (canvas->renderMode() == RenderMode::WorldSpace) {
    canvas->SetScaleFactor(dynamicPixelsPerUnit_);
    return;
  }
  // pixelRect comes from the screen or camera, not from the scaled rect, so the result does not
  // feed back into the next frame.
  canvas->SetScaleFactor(ScreenScale(canvas->pixelRect().size()));
}

float CanvasScaler::ScreenScale(const Vector2& pixels) const {
  switch (uiScaleMode_) {
    case ScaleMode::ConstantPixelSize:
      return scaleFactor_;
    case ScaleMode::ConstantPhysicalSize: {
      const float dpi = Screen::Dpi() > 0 ? Screen::Dpi() : kFallbackDpi;
      // A 192 dpi screen with a default of 96 gives scale 2.
      return dpi / defaultSpriteDPI_;
    }
    case ScaleMode::ScaleWithScreenSize:
      break;
  }
  // An empty area would send log2 to minus infinity.
  if (pixels.x <= 0 || pixels.y <= 0) return 1;
  const float widthScale = pixels.x / referenceResolution_.x;
  const float heightScale = pixels.y / referenceResolution_.y;
  switch (screenMatchMode_) {
    case ScreenMatchMode::Expand:
      return std::min(widthScale, heightScale);
    case ScreenMatchMode::Shrink:
      return std::max(widthScale, heightScale);
    case ScreenMatchMode::MatchWidthOrHeight:
      break;
  }
  // Blending logarithms treats doubling and halving alike: scales 2 and 0.5 at match 0.5 give 1,
  // where a plain average gives 1.25.
  const float logScale = std::lerp(std::log2(widthScale), std::log2(heightScale), matchWidthOrHeight_);
  return std::exp2(logScale);
}

void CanvasScaler::OnEnable() { Handle(); }

void CanvasScaler::OnDisable() {
  if (Canvas* canvas = GetComponent<Canvas>(); canvas != nullptr && !canvas->IsDestroying()) {
    // Back to the canvas's own initial values.
    canvas->SetScaleFactor(1);
    canvas->SetReferencePixelsPerUnit(100);
  }
}

void CanvasScaler::Update() { Handle(); }

}  // namespace kova::platform
