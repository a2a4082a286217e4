/*
 * Stateless helpers behind the widgets' size, alpha and gray accessors. Gray mode has two parts:
 * ApplyGrayMaterial swaps the graphic's own material, while ApplyGraySwitch sets a flag on
 * whichever material it is handed.
 */
#include "uikit/widgets/widget_common.h"

#include "platform/render.h"
#include "platform/ui.h"
#include "uikit/agent/kova_ui_agent.h"

namespace kova::widget {

using platform::RectTransform;
using platform::Vector2;

Vector2 Size(const platform::Graphic& graphic) {
  const platform::Rect& rect = graphic.rectTransform()->rect();
  return {rect.width, rect.height};
}

void SetSize(platform::Graphic& graphic, const Vector2& size) {
  RectTransform* rect = graphic.rectTransform();
  // Going from 100x50 to 100x80 makes just the vertical call. The height is read after the width
  // was applied, so it reflects any change that caused.
  if (rect->rect().width != size.x) rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, size.x);
  if (rect->rect().height != size.y) rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, size.y);
}

void SetAlpha(platform::Graphic& graphic, float alpha) {
  platform::Color color = graphic.color();
  if (color.a == alpha) return;
  color.a = alpha;
  graphic.SetColor(color);
}

void ApplyGrayMaterial(platform::Graphic& graphic, bool gray) {
  graphic.SetMaterial(gray ? KovaUIAgent::grayMaterial() : nullptr);
}

platform::Material* ApplyGraySwitch(platform::Material* material, bool gray) {
  // A null material passes straight through.
  if (material != nullptr && material->HasProperty("_GraySwitch")) material->SetFloat("_GraySwitch", gray ? 1.0f : 0.0f);
  return material;
}

}  // namespace kova::widget
