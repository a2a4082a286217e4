// The fonts of the GUI pass: one font file (the CJK font the client ships; ImGui's built-in
// ASCII font when the file cannot be read) built at 16 (the default), 20, 24 and 30 pixels with
// ASCII plus the characters of the texts the overlays announce, not the whole CJK range. A text
// announced after the fonts were built makes the pass build them again before its next frame.
// Main thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct ImFontAtlas;
struct ImFont;

namespace kova::platform {

class GuiFonts {
 public:
  static constexpr int kDefaultSize = 16;
  static constexpr int kSizes[] = {kDefaultSize, 20, 24, 30};

  // The font file; the system's WenQuanYi Micro Hei until set (the host sets the shipped copy).
  static void SetFontFile(std::string path);
  static const std::string& fontFile();
  // Adds the characters of `utf8` to the glyphs built from now on.
  static void AddGlyphs(std::string_view utf8);
  // Grows with every text that brought a new character.
  static std::uint64_t glyphGeneration();

  // Builds the sizes into `atlas` (cleared first); the fonts in kSizes order.
  static std::vector<ImFont*> Build(ImFontAtlas& atlas);
};

}  // namespace kova::platform
