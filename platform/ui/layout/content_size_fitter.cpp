/*
 * Sizes its own rect, one axis per call, from the figure LayoutUtility finds for that axis.
 * Changing a mode, enabling and a change of dimensions only ask the rebuilder for a pass; the
 * sizing itself happens when the pass calls SetLayoutHorizontal and SetLayoutVertical. Should
 * Fit's own resize come back as a dimension change, the mark is ignored because a pass is running.
 */
#include "platform/ui/layout/content_size_fitter.h"

#include "platform/ui/layout/layout_rebuilder.h"
#include "platform/ui/layout/layout_utility.h"
#include "platform/ui/rect_transform.h"

namespace kova::platform {

void ContentSizeFitter::SetHorizontalFit(FitMode mode) {
  if (mode == horizontalFit_) return;
  horizontalFit_ = mode;
  SetDirty();
}

void ContentSizeFitter::SetVerticalFit(FitMode mode) {
  if (mode == verticalFit_) return;
  verticalFit_ = mode;
  SetDirty();
}

void ContentSizeFitter::SetLayoutHorizontal() { Fit(0, horizontalFit_); }

void ContentSizeFitter::SetLayoutVertical() { Fit(1, verticalFit_); }

void ContentSizeFitter::OnEnable() { SetDirty(); }

void ContentSizeFitter::OnDisable() {
  // Goes to the rebuilder directly, because the IsActive test in SetDirty could drop the mark
  // while the component is being disabled.
  if (auto* rect = dynamic_cast<RectTransform*>(transform()); rect != nullptr && !IsDestroying()) {
    LayoutRebuilder::MarkLayoutForRebuild(*rect);
  }
}

void ContentSizeFitter::OnRectTransformDimensionsChange() { SetDirty(); }

void ContentSizeFitter::Fit(int axis, FitMode mode) {
  auto* rect = dynamic_cast<RectTransform*>(transform());
  if (rect == nullptr || mode == FitMode::Unconstrained) return;
  const auto a = static_cast<RectTransform::Axis>(axis);
  const float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(*rect, a) : LayoutUtility::GetPreferredSize(*rect, a);
  rect->SetSizeWithCurrentAnchors(a, size);
}

void ContentSizeFitter::SetDirty() {
  if (!IsActive()) return;
  if (auto* rect = dynamic_cast<RectTransform*>(transform())) LayoutRebuilder::MarkLayoutForRebuild(*rect);
}

}  // namespace kova::platform
