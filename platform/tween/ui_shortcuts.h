// Tween shortcuts on the UI layer's properties. Each tween's target is the object whose
// property moves (the rect transform, the canvas group, ...), so Tweens::KillByTarget on it
// stops the tween and destroying it kills the tween at the next Tweens step. A null object
// raises ArgumentNullException.
#pragma once

#include <string>

#include "platform/math.h"
#include "platform/tween/color_gradient.h"
#include "platform/tween/tween.h"

namespace kova::platform {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;
class ScrollRect;
class Slider;
class Text;

Tween TweenAnchoredPosition(RectTransform* rect, Vector2 endValue, float duration, bool snapping = false);
// One axis; the other stays whatever it is at each step.
Tween TweenAnchoredPositionX(RectTransform* rect, float endValue, float duration, bool snapping = false);
Tween TweenAnchoredPositionY(RectTransform* rect, float endValue, float duration, bool snapping = false);
Tween TweenSizeDelta(RectTransform* rect, Vector2 endValue, float duration, bool snapping = false);
// From the rect's current width (height) to `endValue`, each step setting it with the current
// anchors (RectTransform::SetSizeWithCurrentAnchors), so it is exact under stretched anchors.
Tween TweenWidth(RectTransform* rect, float endValue, float duration, bool snapping = false);
Tween TweenHeight(RectTransform* rect, float endValue, float duration, bool snapping = false);

// The group's alpha (which keeps itself within [0, 1]).
Tween TweenAlpha(CanvasGroup* group, float endValue, float duration);

// A graphic's colour (image, raw image, text), all four channels.
Tween TweenColor(Graphic* graphic, Color endValue, float duration);
// Its alpha alone: red, green and blue stay whatever they are at each step.
Tween TweenAlpha(Graphic* graphic, float endValue, float duration);
// Adds its change to the colour as it is at each step, so that several blendable colour
// tweens of one graphic add up instead of fighting (Tween::ToBlendable).
Tween TweenBlendableColor(Graphic* graphic, Color endValue, float duration);
// Runs the colour through the gradient, start to end, over the duration (Tween::ToGradient).
Tween TweenGradientColor(Graphic* graphic, ColorGradient gradient, float duration);
// A filled image's fill amount (which keeps itself within [0, 1]).
Tween TweenFillAmount(Image* image, float endValue, float duration);

// A typewriter on the text graphic's text (Tween::ToText): reveals `endText` over the
// duration, typing over the text it starts from. Rich-text tags stay whole when the graphic
// supports rich text (read when the tween is made). No scrambling.
Tween TweenText(Text* text, std::string endText, float duration);

// The slider's value through its setter, so every step that changes it fires onValueChanged.
Tween TweenValue(Slider* slider, float endValue, float duration, bool snapping = false);

// The scroll view's normalized positions (0 left and bottom, 1 right and top); aimed at the
// scroll view, not its content.
Tween TweenNormalizedPosition(ScrollRect* scrollView, Vector2 endValue, float duration, bool snapping = false);
Tween TweenHorizontalNormalizedPosition(ScrollRect* scrollView, float endValue, float duration, bool snapping = false);
Tween TweenVerticalNormalizedPosition(ScrollRect* scrollView, float endValue, float duration, bool snapping = false);

}  // namespace kova::platform
