/*
 * Keeps one shared font state: a path, the file's bytes and the set of extra characters.
 * SetFontFile and AddGlyphs change that state and raise the generation; Build reads it later and
 * fills an atlas. A caller compares generations to learn when a new Build is due.
 */
#include "platform/imgui/gui_fonts.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <fstream>
#include <iterator>
#include <set>

namespace kova::platform {
namespace {

struct FontState {
  std::string file = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
  std::string loadedFile;           // whose bytes `data` holds
  std::vector<char> data;           // kept for the atlas, which does not own it
  std::set<ImWchar> glyphs;
  std::uint64_t generation = 0;
};

FontState& state() {
  static FontState s;
  return s;
}

const std::vector<char>& FontData() {
  FontState& s = state();
  // The file is read once per path; an unreadable one leaves the bytes empty, which sends Build to
  // the built-in font.
  if (s.loadedFile != s.file) {
    std::ifstream in(s.file, std::ios::binary);
    s.data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    s.loadedFile = s.file;
  }
  return s.data;
}

}  // namespace

void GuiFonts::SetFontFile(std::string path) {
  state().file = std::move(path);
  ++state().generation;
}

const std::string& GuiFonts::fontFile() { return state().file; }

void GuiFonts::AddGlyphs(std::string_view utf8) {
  FontState& s = state();
  const char* p = utf8.data();
  const char* end = p + utf8.size();
  bool added = false;
  while (p < end) {
    unsigned int c = 0;
    const int used = ImTextCharFromUtf8(&c, p, end);
    if (used <= 0) break;
    p += used;
    // ASCII is skipped because Build's default ranges hold it. insert tells whether the character
    // was new, so announcing the same text twice causes no second rebuild.
    if (c >= 0x80 && c <= IM_UNICODE_CODEPOINT_MAX) added |= s.glyphs.insert(static_cast<ImWchar>(c)).second;
  }
  if (added) ++s.generation;
}

std::uint64_t GuiFonts::glyphGeneration() { return state().generation; }

std::vector<ImFont*> GuiFonts::Build(ImFontAtlas& atlas) {
  // Clearing comes first: fonts from an earlier Build point into the bytes that FontData may
  // replace below.
  atlas.Clear();
  ImFontGlyphRangesBuilder builder;
  builder.AddRanges(atlas.GetGlyphRangesDefault());
  for (ImWchar c : state().glyphs) builder.AddChar(c);
  ImVector<ImWchar> ranges;
  builder.BuildRanges(&ranges);

  // The atlas reads `ranges` when it builds, inside this call.
  const std::vector<char>& data = FontData();
  std::vector<ImFont*> fonts;
  if (!data.empty()) {
    for (int size : kSizes) {
      ImFontConfig config;
      config.FontDataOwnedByAtlas = false;
      fonts.push_back(atlas.AddFontFromMemoryTTF(const_cast<char*>(data.data()), static_cast<int>(data.size()),
                                                 static_cast<float>(size), &config, ranges.Data));
    }
    if (atlas.Build()) return fonts;
    // The failed fonts go, so the fallback below starts from an empty atlas and still gives one
    // font per size.
    atlas.Clear();  // not a font ImGui can read
    fonts.clear();
  }
  for (int size : kSizes) {
    ImFontConfig config;
    config.SizePixels = static_cast<float>(size);
    fonts.push_back(atlas.AddFontDefault(&config));
  }
  atlas.Build();
  return fonts;
}

}  // namespace kova::platform
