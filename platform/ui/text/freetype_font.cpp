/*
 * Opens a font from memory with FreeType and serves its metrics and glyphs, drawing each glyph
 * into a shared atlas on demand. GetGlyph looks in the cache and calls Rasterise on a miss; that
 * sets the size, renders, reserves room with Place and copies the pixels, turning to BoxGlyph when
 * a step fails. The face carries one current size and one glyph slot, so each step depends on the
 * calls just before it. LoadFontFile wraps the whole in a Font.
 */
#include "platform/ui/text/freetype_font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

#include <algorithm>
#include <cmath>
#include <cstring>

#include <fmt/format.h>

#include "platform/console.h"
#include "platform/core.h"
#include "platform/render/texture.h"
#include "platform/ui/graphics/font.h"

namespace kova::platform {
namespace {

constexpr int kPadding = 1;  // texels between glyphs, so bilinear reads never bleed
constexpr int kBlock = 4;    // the solid block box glyphs sample, at the atlas's origin

// One FreeType library for the process: fonts are made and read on the main thread only.
FT_Library Library() {
  static FT_Library library = [] {
    FT_Library made = nullptr;
    // A throw leaves the static uninitialised, so the next call tries again.
    if (FT_Init_FreeType(&made) != 0) throw InvalidOperationException("FreeType cannot start");
    return made;
  }();
  return library;
}

// FreeType's 26.6 fixed point counts 64 units to the pixel: 800 is 12.5 and rounds to 13.
int Round26Dot6(FT_Pos v) { return static_cast<int>(std::lround(static_cast<double>(v) / 64.0)); }

}  // namespace

bool LooksLikeFontFile(std::span<const std::uint8_t> bytes) {
  // The comparison below reads four bytes, so shorter input must leave first.
  if (bytes.size() < 4) return false;
  static constexpr std::uint8_t kSignatures[][4] = {
      {0x00, 0x01, 0x00, 0x00}, {'O', 'T', 'T', 'O'}, {'t', 't', 'c', 'f'}, {'t', 'r', 'u', 'e'}};
  for (const auto& signature : kSignatures) {
    if (std::memcmp(bytes.data(), signature, 4) == 0) return true;
  }
  return false;
}

// Opens the first face of `bytes` into `face`, which then owns it.
void OpenFace(std::span<const std::uint8_t> bytes, const std::string& source, FreeTypeFontMetrics::Face& face);

// Owns one FreeType handle. The handle stays null when opening fails, and the destructor then
// skips it.
struct FreeTypeFontMetrics::Face {
  FT_Face face = nullptr;
  ~Face() {
    if (face != nullptr) FT_Done_Face(face);
  }
};

void OpenFace(std::span<const std::uint8_t> bytes, const std::string& source, FreeTypeFontMetrics::Face& face) {
  const FT_Error error = FT_New_Memory_Face(Library(), bytes.data(), static_cast<FT_Long>(bytes.size()), 0, &face.face);
  // Fonts with only fixed bitmaps are refused, since any pixel size may be asked for later. A face
  // that opened but is refused here is still closed by its owner.
  if (error != 0 || face.face == nullptr || !FT_IS_SCALABLE(face.face)) {
    throw DecodingException(fmt::format("{}: not a font FreeType can read (error {})", source, static_cast<int>(error)));
  }
}

void CheckFontFile(std::span<const std::uint8_t> bytes, const std::string& source) {
  FreeTypeFontMetrics::Face face;
  OpenFace(bytes, source, face);
}

FreeTypeFontMetrics::FreeTypeFontMetrics(std::vector<std::uint8_t> bytes, std::string source)
    : face_(std::make_unique<Face>()), bytes_(std::move(bytes)), source_(std::move(source)) {
  // Opens from the member, not the parameter: FreeType keeps reading this buffer, so bytes_ must
  // not change or reallocate afterwards.
  OpenFace(bytes_, source_, *face_);
  auto* atlas = Object::Create<Texture2D>(kGlyphAtlasSize, kGlyphAtlasSize, false, familyName() + " Glyphs");
  atlas->SetPixels32(0, 0, kBlock, kBlock, std::vector<Color32>(kBlock * kBlock, Color32{255, 255, 255, 255}));
  atlas_ = atlas;
  // The first shelf begins at x = 5, past the solid block and its padding.
  shelfX_ = kBlock + kPadding;
}

// Defined here, where Face is complete, because unique_ptr needs the full type to delete it.
FreeTypeFontMetrics::~FreeTypeFontMetrics() = default;

std::string FreeTypeFontMetrics::familyName() const {
  return face_->face->family_name != nullptr ? face_->face->family_name : "Font";
}

// Switches the face's single current size, skipping the call when it is unchanged. Anything that
// reads metrics or loads a glyph must call this first.
void FreeTypeFontMetrics::SetSize(int size) const {
  if (size == currentSize_) return;
  FT_Set_Pixel_Sizes(face_->face, 0, static_cast<FT_UInt>(std::max(size, 1)));
  currentSize_ = size;
}

// The returned reference stays valid as more sizes are added, since std::map does not move its
// entries.
const FreeTypeFontMetrics::SizeMetrics& FreeTypeFontMetrics::MetricsAt(int size) const {
  auto it = sizes_.find(size);
  if (it != sizes_.end()) return it->second;
  SetSize(size);
  const FT_Size_Metrics& m = face_->face->size->metrics;
  // A line is at least one pixel high, even where the scaled height rounds to 0.
  SizeMetrics made{Round26Dot6(m.ascender), std::max(1, Round26Dot6(m.height))};
  return sizes_.emplace(size, made).first->second;
}

int FreeTypeFontMetrics::Ascent(int size) const { return MetricsAt(size).ascent; }

int FreeTypeFontMetrics::LineHeight(int size) const { return MetricsAt(size).lineHeight; }

Glyph FreeTypeFontMetrics::GetGlyph(char32_t codePoint, int size, FontStyle style) const {
  const bool bold = style == FontStyle::Bold || style == FontStyle::BoldAndItalic;
  // Italic is not part of the key because Rasterise draws it like the upright style. Box answers
  // are cached under the same key as real glyphs.
  const auto key = std::make_tuple(codePoint, size, bold);
  auto it = glyphs_.find(key);
  if (it != glyphs_.end()) return it->second;
  return glyphs_.emplace(key, Rasterise(codePoint, size, style)).first->second;
}

Glyph FreeTypeFontMetrics::Rasterise(char32_t codePoint, int size, FontStyle style) const {
  FT_Face face = face_->face;
  SetSize(size);
  const FT_UInt index = FT_Get_Char_Index(face, codePoint);
  // Index 0 is FreeType's answer for a character the font does not map.
  if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0) return BoxGlyph(codePoint, size);
  // Read before emboldening, which can change the slot's advance. The fraction is kept: 672 / 64 =
  // 10.5.
  const float advance = static_cast<float>(face->glyph->advance.x) / 64.0f;  // bold keeps the advance
  if (style == FontStyle::Bold || style == FontStyle::BoldAndItalic) FT_GlyphSlot_Embolden(face->glyph);
  if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) return BoxGlyph(codePoint, size);
  const FT_Bitmap& bitmap = face->glyph->bitmap;
  const int w = static_cast<int>(bitmap.width), h = static_cast<int>(bitmap.rows);
  if (w == 0 || h == 0) return Glyph{advance, {}, {}};  // a space: nothing to draw
  int x = 0, y = 0;
  if (!Place(w, h, x, y)) return BoxGlyph(codePoint, size);
  // FreeType's rows run from the top; the atlas's from the bottom.
  std::vector<Color32> block(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  for (int row = 0; row < h; ++row) {
    // Rows may be padded, so the source steps by pitch and not by the width.
    const unsigned char* from = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
    // Flips the rows: with h = 3, source row 0 lands in block row 2.
    Color32* to = block.data() + static_cast<std::size_t>(h - 1 - row) * static_cast<std::size_t>(w);
    for (int col = 0; col < w; ++col) to[col] = {255, 255, 255, from[col]};
  }
  atlas_->SetPixels32(x, y, w, h, block);
  const float side = static_cast<float>(kGlyphAtlasSize);
  const float left = static_cast<float>(face->glyph->bitmap_left);
  const float top = static_cast<float>(face->glyph->bitmap_top);
  // bitmap_top is the height of the top row above the baseline, so the rect's bottom is top - h: a
  // top of 9 and 12 rows give -3, a descender. The uv is the placed block divided by the atlas
  // side, so x = 512 becomes 0.25.
  return Glyph{advance,
               Rect{left, top - static_cast<float>(h), static_cast<float>(w), static_cast<float>(h)},
               Rect{x / side, y / side, w / side, h / side}};
}

Glyph FreeTypeFontMetrics::BoxGlyph(char32_t codePoint, int size) const {
  if (reported_.insert(codePoint).second) {
    Console::Error(fmt::format("{}: no glyph for U+{:04X} (or no room left in the glyph atlas); a box stands in",
                               source_, static_cast<std::uint32_t>(codePoint)));
  }
  Glyph box = BuiltinFont::Instance().GetGlyph(codePoint, size, FontStyle::Normal);
  const float side = static_cast<float>(kGlyphAtlasSize);
  // The middle of the solid block, so bilinear reads stay inside it.
  box.uv = Rect{1 / side, 1 / side, (kBlock - 2) / side, (kBlock - 2) / side};
  return box;
}

// Fills shelves from left to right and stacks them upwards; room once given is not taken back. x
// and y are written only on success.
bool FreeTypeFontMetrics::Place(int w, int h, int& x, int& y) const {
  // Tested first, so a block too big for an empty atlas does not close the current shelf.
  if (w + kPadding > kGlyphAtlasSize || h + kPadding > kGlyphAtlasSize) return false;
  // Opens a new shelf above the tallest block of this one: at shelfX_ 2040 a width of 10 needs
  // 2051 > 2048, so from shelfY_ 0 and height 20 the next shelf starts at y = 21.
  if (shelfX_ + w + kPadding > kGlyphAtlasSize) {
    shelfY_ += shelfHeight_ + kPadding;
    shelfX_ = 0;
    shelfHeight_ = 0;
  }
  if (shelfY_ + h + kPadding > kGlyphAtlasSize) return false;
  x = shelfX_;
  y = shelfY_;
  shelfX_ += w + kPadding;
  shelfHeight_ = std::max(shelfHeight_, h);
  return true;
}

Font* LoadFontFile(std::string name, std::vector<std::uint8_t> bytes, const std::string& source) {
  try {
    auto metrics = std::make_shared<FreeTypeFontMetrics>(std::move(bytes), source);
    // Fetched before the next line moves `metrics`, which leaves the pointer null.
    Texture2D* atlas = metrics->atlas();
    return Object::Create<Font>(std::move(name), std::move(metrics), atlas);
  } catch (const DecodingException& e) {
    Console::Error(fmt::format("{}; the built-in font stands in", e.Message()));
    return Object::Create<Font>(std::move(name), nullptr);
  }
}

}  // namespace kova::platform
