// Font metrics read from a TrueType or OpenType file (a collection's first face) through
// FreeType, with a glyph atlas: each glyph is rasterised into the atlas texture the first time
// a size and style of it is asked for, and answered from the cache after that, so the metrics
// stay pure. A glyph the font lacks (or one that no longer fits the atlas) answers the built-in
// font's box glyph, sampling a solid block of the atlas, with one engine-console error per
// character. Main thread, like the text it serves.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "platform/engine.h"
#include "platform/render/texture.h"
#include "platform/ui/font_metrics.h"

namespace kova::platform {

class Font;

// The atlas is one square texture of this many pixels a side.
inline constexpr int kGlyphAtlasSize = 2048;

// The font file's first bytes name a TrueType or OpenType font or collection.
bool LooksLikeFontFile(std::span<const std::uint8_t> bytes);
// DecodingException naming `source` unless FreeType reads the bytes as a scalable font. Needs
// no engine (the packer checks font files with it).
void CheckFontFile(std::span<const std::uint8_t> bytes, const std::string& source);

class FreeTypeFontMetrics final : public FontMetrics {
 public:
  // DecodingException naming `source` when FreeType cannot read the bytes as a font.
  FreeTypeFontMetrics(std::vector<std::uint8_t> bytes, std::string source);
  ~FreeTypeFontMetrics() override;
  FreeTypeFontMetrics(const FreeTypeFontMetrics&) = delete;
  FreeTypeFontMetrics& operator=(const FreeTypeFontMetrics&) = delete;

  Glyph GetGlyph(char32_t codePoint, int size, FontStyle style) const override;
  int Ascent(int size) const override;
  int LineHeight(int size) const override;

  // The glyph atlas (alpha coverage in white), made with the metrics; not kept alive by them.
  Texture2D* atlas() const { return atlas_.Get(); }
  std::string familyName() const;

  struct Face;  // the FreeType face, closed with it

 private:
  struct SizeMetrics {
    int ascent = 0;
    int lineHeight = 0;
  };
  void SetSize(int size) const;
  const SizeMetrics& MetricsAt(int size) const;
  Glyph Rasterise(char32_t codePoint, int size, FontStyle style) const;
  Glyph BoxGlyph(char32_t codePoint, int size) const;
  // Room for a w x h block in the atlas (shelf packing); false when it is full.
  bool Place(int w, int h, int& x, int& y) const;

  std::unique_ptr<Face> face_;
  std::vector<std::uint8_t> bytes_;  // FreeType reads the face from these while it lives
  std::string source_;
  Ref<Texture2D> atlas_;
  mutable std::map<std::tuple<char32_t, int, bool>, Glyph> glyphs_;  // by character, size, bold
  mutable std::map<int, SizeMetrics> sizes_;
  mutable std::set<char32_t> reported_;
  mutable int currentSize_ = 0;
  mutable int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
};

// A Font over a font file; a file that is not a font gives an engine-console error and the
// built-in metrics instead, never an exception.
Font* LoadFontFile(std::string name, std::vector<std::uint8_t> bytes, const std::string& source);

}  // namespace kova::platform
