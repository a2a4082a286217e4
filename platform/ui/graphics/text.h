// The text graphic: lays its text out in its rect with the text generator and draws one quad
// per UTF-16 unit, tags and spaces included (zero-size quads), in the generator's order; the
// records of the last mesh fill stay readable through cachedTextGenerator(). Rich text that
// does not parse is drawn as plain characters. Main thread.
#pragma once

#include <string>

#include "platform/ui/graphics/maskable_graphic.h"
#include "platform/ui/layout/layout_element.h"
#include "platform/ui/text_generator.h"

namespace kova::platform {

class Font;

// Sizes are canvas units; the generator works in pixels at the canvas's scale factor
// (pixelsPerUnit) and the mesh is divided back into units.
class Text : public MaskableGraphic, public ILayoutElement {
 public:
  Text() = default;

  const std::string& text() const { return text_; }
  // Marks the mesh and the layout dirty when the text changes.
  virtual void SetText(std::string text);
  // The built-in font until one is set; null draws nothing. Not kept alive by the text.
  Font* font() const;
  void SetFont(Font* font);
  // The font set on this text other than the built-in one; null otherwise.
  Font* ownFont() const;
  // Font units (pixels at scale factor 1); at least 1.
  int fontSize() const { return fontSize_; }
  void SetFontSize(int size);
  FontStyle fontStyle() const { return fontStyle_; }
  void SetFontStyle(FontStyle style);
  TextAnchor alignment() const { return alignment_; }
  void SetAlignment(TextAnchor alignment);
  float lineSpacing() const { return lineSpacing_; }
  void SetLineSpacing(float spacing);
  bool supportRichText() const { return supportRichText_; }
  void SetSupportRichText(bool rich);
  HorizontalWrapMode horizontalOverflow() const { return horizontalOverflow_; }
  void SetHorizontalOverflow(HorizontalWrapMode mode);
  VerticalWrapMode verticalOverflow() const { return verticalOverflow_; }
  void SetVerticalOverflow(VerticalWrapMode mode);

  // Generator pixels per local unit: the canvas's scale factor, 1 without a canvas.
  float pixelsPerUnit() const;
  // The settings the text is laid out with, for a rect of `extents` (local units).
  TextGenerationSettings GetGenerationSettings(const Vector2& extents) const;
  // Filled by every mesh fill with the text in the current rect; callers may fill it again.
  TextGenerator& cachedTextGenerator() { return generator_; }

  // The font's texture.
  Texture* mainTexture() const override;

  // Layout element: preferred sizes from the generator (the width on one line per "\n", the
  // height wrapped to the current width); minimums 0, not flexible.
  void CalculateLayoutInputHorizontal() override {}
  void CalculateLayoutInputVertical() override {}
  float minWidth() const override { return 0; }
  float preferredWidth() const override;
  float flexibleWidth() const override { return -1; }
  float minHeight() const override { return 0; }
  float preferredHeight() const override;
  float flexibleHeight() const override { return -1; }
  int layoutPriority() const override { return 0; }

 protected:
  void OnPopulateMesh(VertexHelper& vh) override;
  // The canvas (or its scale factor) changed: the text lays out again at the new pixel size.
  void OnCanvasHierarchyChanged() override;

  // What SetText writes; a subclass may write it directly and then mark the vertices and the
  // layout dirty itself.
  std::string text_;

 private:
  void Changed();

  Ref<Font> font_;
  bool fontSet_ = false;  // SetFont was called: null then means no font
  int fontSize_ = 14;
  FontStyle fontStyle_ = FontStyle::Normal;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  float lineSpacing_ = 1;
  bool supportRichText_ = true;
  HorizontalWrapMode horizontalOverflow_ = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow_ = VerticalWrapMode::Truncate;
  TextGenerator generator_;
};

}  // namespace kova::platform
