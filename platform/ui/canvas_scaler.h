// The canvas scaler: sets the scale factor of the root canvas on the same object, so that a
// layout made for a reference resolution fits the screen. It re-reads the screen every frame
// (its Update) and whenever a setting changes. Main thread.
//
// A scaler on a nested canvas does nothing; on a world-space canvas it sets the scale factor
// to `dynamicPixelsPerUnit`. ScaleWithScreenSize with MatchWidthOrHeight blends the scales of
// the two axes logarithmically:
//   scale = 2 ^ lerp(log2(width / referenceWidth), log2(height / referenceHeight), match)
// so match 0 fits the reference width to the screen, match 1 the reference height. At 2340 x
// 1080 against 1334 x 750: match 1 gives 1.44 and a canvas of 1625 x 750; match 0 gives
// 1.7541 and a canvas of 1334 x 615.7. Expand takes the smaller of the two scales (the whole
// reference resolution stays visible), Shrink the larger.
#pragma once

#include "platform/math.h"
#include "platform/ui/ui_behaviour.h"

namespace kova::platform {

class Canvas;

class CanvasScaler : public UIBehaviour {
 public:
  enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1, ConstantPhysicalSize = 2 };
  enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

  CanvasScaler() = default;

  ScaleMode uiScaleMode() const { return uiScaleMode_; }
  void SetUiScaleMode(ScaleMode mode);
  // ConstantPixelSize: the scale factor itself.
  float scaleFactor() const { return scaleFactor_; }
  void SetScaleFactor(float factor);
  // ScaleWithScreenSize: the resolution the layout was made for.
  const Vector2& referenceResolution() const { return referenceResolution_; }
  void SetReferenceResolution(const Vector2& resolution);
  ScreenMatchMode screenMatchMode() const { return screenMatchMode_; }
  void SetScreenMatchMode(ScreenMatchMode mode);
  // 0 matches the width, 1 the height; clamped to [0, 1].
  float matchWidthOrHeight() const { return matchWidthOrHeight_; }
  void SetMatchWidthOrHeight(float match);
  // ConstantPhysicalSize: screen dots per inch over this give the scale (96 when the screen
  // reports none).
  float defaultSpriteDPI() const { return defaultSpriteDPI_; }
  void SetDefaultSpriteDPI(float dpi);
  // Given to the canvas as its reference pixels per unit.
  float referencePixelsPerUnit() const { return referencePixelsPerUnit_; }
  void SetReferencePixelsPerUnit(float pixels);
  float dynamicPixelsPerUnit() const { return dynamicPixelsPerUnit_; }
  void SetDynamicPixelsPerUnit(float pixels);

  // Applies the settings to the canvas now.
  void Handle();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  float ScreenScale(const Vector2& pixels) const;

  ScaleMode uiScaleMode_ = ScaleMode::ConstantPixelSize;
  float scaleFactor_ = 1;
  Vector2 referenceResolution_ = {800, 600};
  ScreenMatchMode screenMatchMode_ = ScreenMatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight_ = 0;
  float defaultSpriteDPI_ = 96;
  float referencePixelsPerUnit_ = 100;
  float dynamicPixelsPerUnit_ = 1;
};

}  // namespace kova::platform
