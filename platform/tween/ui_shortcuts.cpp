#include "platform/tween/ui_shortcuts.h"

#include "platform/tween/property_tween.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"

namespace kova::platform {

using detail::PropertyTween;

Tween TweenAnchoredPosition(RectTransform* rect, Vector2 endValue, float duration, bool snapping) {
  return PropertyTween(
             rect, "rect", [](RectTransform& r) { return r.anchoredPosition(); },
             [](RectTransform& r, Vector2 v) { r.SetAnchoredPosition(v); }, endValue, duration)
      .SetSnapping(snapping);
}

Tween TweenAnchoredPositionX(RectTransform* rect, float endValue, float duration, bool snapping) {
  return PropertyTween(
             rect, "rect", [](RectTransform& r) { return r.anchoredPosition().x; },
             [](RectTransform& r, float v) { r.SetAnchoredPosition({v, r.anchoredPosition().y}); }, endValue, duration)
      .SetSnapping(snapping);
}

Tween TweenAnchoredPositionY(RectTransform* rect, float endValue, float duration, bool snapping) {
  return PropertyTween(
             rect, "rect", [](RectTransform& r) { return r.anchoredPosition().y; },
             [](RectTransform& r, float v) { r.SetAnchoredPosition({r.anchoredPosition().x, v}); }, endValue, duration)
      .SetSnapping(snapping);
}

Tween TweenSizeDelta(RectTransform* rect, Vector2 endValue, float duration, bool snapping) {
  return PropertyTween(
             rect, "rect", [](RectTransform& r) { return r.sizeDelta(); },
             [](RectTransform& r, Vector2 v) { r.SetSizeDelta(v); }, endValue, duration)
      .SetSnapping(snapping);
}

Tween TweenWidth(RectTransform* rect, float endValue, float duration, bool snapping) {
  return PropertyTween(
             rect, "rect", [](RectTransform& r) { return r.rect().width; },
             [](RectTransform& r, float v) { r.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, v); },
             endValue, duration)
      .SetSnapping(snapping);
}

Tween TweenHeight(RectTransform* rect, float endValue, float duration, bool snapping) {
  return PropertyTween(
             rect, "rect", [](RectTransform& r) { return r.rect().height; },
             [](RectTransform& r, float v) { r.SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, v); },
             endValue, duration)
      .SetSnapping(snapping);
}

Tween TweenAlpha(CanvasGroup* group, float endValue, float duration) {
  return PropertyTween(
      group, "group", [](CanvasGroup& g) { return g.alpha(); }, [](CanvasGroup& g, float v) { g.SetAlpha(v); },
      endValue, duration);
}

}  // namespace kova::platform
