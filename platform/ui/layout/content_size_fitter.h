// The content size fitter: a self controller that sizes its rect (with the current anchors)
// to the minimum or preferred size its layout elements ask for, such as a text's preferred
// size. It marks its layout for rebuilding when enabled, disabled, changed or resized. Main
// thread.
#pragma once

#include "platform/ui/layout/layout_element.h"
#include "platform/ui/ui_behaviour.h"

namespace kova::platform {

class RectTransform;

class ContentSizeFitter : public UIBehaviour, public ILayoutSelfController {
 public:
  enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };

  ContentSizeFitter() = default;

  FitMode horizontalFit() const { return horizontalFit_; }
  void SetHorizontalFit(FitMode mode);
  FitMode verticalFit() const { return verticalFit_; }
  void SetVerticalFit(FitMode mode);

  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnRectTransformDimensionsChange() override;

 private:
  void Fit(int axis, FitMode mode);
  void SetDirty();

  FitMode horizontalFit_ = FitMode::Unconstrained;
  FitMode verticalFit_ = FitMode::Unconstrained;
};

}  // namespace kova::platform
