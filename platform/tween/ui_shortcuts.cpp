/*
 * Turns single properties of UI objects into tweens by pairing a getter, which supplies the start
 * value, with a setter that writes the value at each step. Most shortcuts hand captureless lambdas
 * to PropertyTween together with the object and the name for its null check. The blendable,
 * gradient and text tweens go through their own factories, so they check for null, hold the object
 * in a Ref and set the target themselves. The setters run long after the shortcut has returned, in
 * the order the tweens were made, so of two tweens writing one property the later made has the
 * last word.
 */
#include "platform/tween/ui_shortcuts.h"

#include "platform/tween/property_tween.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphics/graphic.h"
#include "platform/ui/graphics/image.h"
#include "platform/ui/graphics/text.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectables/scroll_rect.h"
#include "platform/ui/selectables/slider.h"

namespace kova::platform {

using detail::PropertyTween;

// Snapping rounds only what is written, component by component; start and change keep their
// fractions. From (0, 0) to (3, 5), eased progress 0.5 gives (1.5, 2.5) and writes (2, 3).
Tween TweenAnchoredPosition(RectTransform* rect, Vector2 endValue, float duration, bool snapping) {
  return PropertyTween(
             rect, "rect", [](RectTransform& r) { return r.anchoredPosition(); },
             [](RectTransform& r, Vector2 v) { r.SetAnchoredPosition(v); }, endValue, duration)
      .SetSnapping(snapping);
}

// The setter reads y again at each step, so a TweenAnchoredPositionY on the same rect can run
// beside this one.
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

// Starts from the resulting width, not sizeDelta, because the setter takes a full size too: from
// 100 to 200, eased progress 0.5 sets 150.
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

// An ease may overshoot: from 0 to 1, progress 1.1 hands the setter 1.1, and the group does the
// limiting.
Tween TweenAlpha(CanvasGroup* group, float endValue, float duration) {
  return PropertyTween(
      group, "group", [](CanvasGroup& g) { return g.alpha(); }, [](CanvasGroup& g, float v) { g.SetAlpha(v); },
      endValue, duration);
}

Tween TweenColor(Graphic* graphic, Color endValue, float duration) {
  return PropertyTween(
      graphic, "graphic", [](Graphic& g) { return g.color(); }, [](Graphic& g, Color c) { g.SetColor(c); },
      endValue, duration);
}

Tween TweenAlpha(Graphic* graphic, float endValue, float duration) {
  return PropertyTween(
      graphic, "graphic", [](Graphic& g) { return g.color().a; },
      [](Graphic& g, float a) {
        // Taken afresh, since a colour kept from the start would undo red, green or blue set by
        // others meanwhile.
        Color c = g.color();
        c.a = a;
        g.SetColor(c);
      },
      endValue, duration);
}

Tween TweenBlendableColor(Graphic* graphic, Color endValue, float duration) {
  if (graphic == nullptr) throw ArgumentNullException("A property tween needs its object", "graphic");
  // The lambdas outlive this call. The target set below ends the tween once the graphic is
  // destroyed, before a step could reach through this reference.
  const Ref<Graphic> g = graphic;
  return Tween::ToBlendable([g] { return g->color(); }, [g](Color c) { g->SetColor(c); }, endValue, duration)
      .SetTarget(graphic);
}

// Needs no getter: the graphic keeps its own colour through any delay, then the gradient's
// replaces it outright.
Tween TweenGradientColor(Graphic* graphic, ColorGradient gradient, float duration) {
  if (graphic == nullptr) throw ArgumentNullException("A property tween needs its object", "graphic");
  const Ref<Graphic> g = graphic;
  return Tween::ToGradient([g](Color c) { g->SetColor(c); }, std::move(gradient), duration).SetTarget(graphic);
}

Tween TweenFillAmount(Image* image, float endValue, float duration) {
  return PropertyTween(
      image, "image", [](Image& i) { return i.fillAmount(); }, [](Image& i, float v) { i.SetFillAmount(v); },
      endValue, duration);
}

// Typing "XY" over "abcd" shows "Xbcd" once one unit is revealed.
Tween TweenText(Text* text, std::string endText, float duration) {
  if (text == nullptr) throw ArgumentNullException("A property tween needs its object", "text");
  const Ref<Text> t = text;
  return Tween::ToText([t] { return t->text(); }, [t](std::string s) { t->SetText(std::move(s)); },
                       std::move(endText), duration, text->supportRichText())
      .SetTarget(text);
}

// Steps work from the start value read once, so a value dragged in meanwhile is overwritten at the
// next step.
Tween TweenValue(Slider* slider, float endValue, float duration, bool snapping) {
  return PropertyTween(
             slider, "slider", [](Slider& s) { return s.value(); }, [](Slider& s, float v) { s.SetValue(v); },
             endValue, duration)
      .SetSnapping(snapping);
}

// Positions run from 0 to 1, so snapping leaves only the ends: from 0 to 1 the view jumps at eased
// progress 0.5.
Tween TweenNormalizedPosition(ScrollRect* scrollView, Vector2 endValue, float duration, bool snapping) {
  return PropertyTween(
             scrollView, "scrollView", [](ScrollRect& s) { return s.normalizedPosition(); },
             [](ScrollRect& s, Vector2 v) { s.SetNormalizedPosition(v); }, endValue, duration)
      .SetSnapping(snapping);
}

Tween TweenHorizontalNormalizedPosition(ScrollRect* scrollView, float endValue, float duration, bool snapping) {
  return PropertyTween(
             scrollView, "scrollView", [](ScrollRect& s) { return s.horizontalNormalizedPosition(); },
             [](ScrollRect& s, float v) { s.SetHorizontalNormalizedPosition(v); }, endValue, duration)
      .SetSnapping(snapping);
}

// Scrolling down from the top runs from 1 to 0: eased progress 0.25 writes 0.75.
Tween TweenVerticalNormalizedPosition(ScrollRect* scrollView, float endValue, float duration, bool snapping) {
  return PropertyTween(
             scrollView, "scrollView", [](ScrollRect& s) { return s.verticalNormalizedPosition(); },
             [](ScrollRect& s, float v) { s.SetVerticalNormalizedPosition(v); }, endValue, duration)
      .SetSnapping(snapping);
}

}  // namespace kova::platform
