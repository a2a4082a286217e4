/*
 * Turns a string and its style into quads through a text generator that works in pixels, while the
 * rect and the mesh are in canvas units. The setters ignore an unchanged value and otherwise mark
 * what has to be rebuilt. GetGenerationSettings gathers the state for measuring as well as for
 * drawing, so the preferred sizes and OnPopulateMesh agree on font, style and scale.
 */
#include "platform/ui/graphics/text.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "platform/ui/canvas.h"
#include "platform/ui/graphics/font.h"
#include "platform/ui/rect_transform.h"

namespace kova::platform {

void Text::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  Changed();
}

Font* Text::font() const { return fontSet_ ? font_.Get() : Font::builtin(); }

Font* Text::ownFont() const {
  Font* own = fontSet_ ? font_.Get() : nullptr;
  return own != Font::builtin() ? own : nullptr;
}

void Text::SetFont(Font* font) {
  // The flag is tested too: font_ starts out null, so a first SetFont(nullptr) would otherwise
  // pass for no change and the built-in font would stay.
  if (fontSet_ && font_.Get() == font) return;
  fontSet_ = true;
  font_ = font;
  Changed();
}

void Text::SetFontSize(int size) {
  // Clamped before the comparison, so 0 or -5 on a text of size 1 counts as no change.
  size = std::max(size, 1);
  if (size == fontSize_) return;
  fontSize_ = size;
  Changed();
}

void Text::SetFontStyle(FontStyle style) {
  if (style == fontStyle_) return;
  fontStyle_ = style;
  Changed();
}

void Text::SetAlignment(TextAnchor alignment) {
  if (alignment == alignment_) return;
  alignment_ = alignment;
  // The one setter here that leaves the layout alone: alignment places the text within the rect it
  // already has.
  SetVerticesDirty();
}

void Text::SetLineSpacing(float spacing) {
  // NaN compares unequal to itself, so without the finite test it would be stored and mark the
  // text dirty on each call. A rejected value leaves the old spacing.
  if (!std::isfinite(spacing) || spacing == lineSpacing_) return;
  lineSpacing_ = spacing;
  Changed();
}

void Text::SetSupportRichText(bool rich) {
  if (rich == supportRichText_) return;
  supportRichText_ = rich;
  Changed();
}

void Text::SetHorizontalOverflow(HorizontalWrapMode mode) {
  if (mode == horizontalOverflow_) return;
  horizontalOverflow_ = mode;
  Changed();
}

void Text::SetVerticalOverflow(VerticalWrapMode mode) {
  if (mode == verticalOverflow_) return;
  verticalOverflow_ = mode;
  Changed();
}

float Text::pixelsPerUnit() const {
  const Canvas* c = canvas();
  return c != nullptr ? c->scaleFactor() : 1;
}

TextGenerationSettings Text::GetGenerationSettings(const Vector2& extents) const {
  TextGenerationSettings settings;
  const Font* f = font();
  settings.font = f != nullptr ? &f->metrics() : nullptr;
  settings.fontSize = fontSize_;
  settings.fontStyle = fontStyle_;
  settings.lineSpacing = lineSpacing_;
  settings.textAnchor = alignment_;
  settings.richText = supportRichText_;
  settings.horizontalOverflow = horizontalOverflow_;
  settings.verticalOverflow = verticalOverflow_;
  settings.generationExtents = extents;
  const RectTransform* rect = rectTransform();
  settings.pivot = rect != nullptr ? rect->pivot() : Vector2{0.5f, 0.5f};
  settings.scaleFactor = pixelsPerUnit();
  settings.color = color();
  return settings;
}

Texture* Text::mainTexture() const {
  const Font* f = font();
  return f != nullptr ? f->texture() : MaskableGraphic::mainTexture();
}

float Text::preferredWidth() const {
  if (font() == nullptr) return 0;
  // The extents are zero, so wrapping is switched off below; otherwise the lines would be broken
  // to a width of 0. A measured 150 pixels at scale factor 1.5 comes back as 100 units.
  TextGenerationSettings settings = GetGenerationSettings({});
  settings.horizontalOverflow = HorizontalWrapMode::Overflow;
  return generator_.GetPreferredWidth(text_, settings) / settings.scaleFactor;
}

float Text::preferredHeight() const {
  if (font() == nullptr) return 0;
  const RectTransform* rect = rectTransform();
  // Uses the rect's present width, so in a layout pass the widths must be set before heights are
  // asked for. The zero height does not cut lines off because vertical overflow is allowed below.
  TextGenerationSettings settings = GetGenerationSettings({rect != nullptr ? rect->rect().width : 0, 0});
  settings.verticalOverflow = VerticalWrapMode::Overflow;
  return generator_.GetPreferredHeight(text_, settings) / settings.scaleFactor;
}

void Text::OnPopulateMesh(VertexHelper& vh) {
  // Cleared before the font test, so a text without a font ends up with an empty mesh.
  vh.Clear();
  if (font() == nullptr) return;
  const TextGenerationSettings settings = GetGenerationSettings(GetPixelAdjustedRect().size());
  generator_.Populate(text_, settings);
  const float unitsPerPixel = 1 / settings.scaleFactor;
  const std::vector<UIVertex>& verts = generator_.verts();
  // Takes whole groups of four: with 10 vertices it runs for 0 and 4 and stops at 8, since 8 + 3
  // is not below 10.
  for (std::size_t i = 0; i + 3 < verts.size(); i += 4) {
    // Copied before scaling, so the generator's own records stay in pixels.
    UIVertex quad[4] = {verts[i], verts[i + 1], verts[i + 2], verts[i + 3]};
    for (UIVertex& v : quad) v.position = v.position * unitsPerPixel;
    vh.AddUIVertexQuad(std::span<const UIVertex, 4>(quad));
  }
}

void Text::OnCanvasHierarchyChanged() {
  MaskableGraphic::OnCanvasHierarchyChanged();
  Changed();
}

void Text::Changed() {
  SetVerticesDirty();
  SetLayoutDirty();
}

}  // namespace kova::platform
