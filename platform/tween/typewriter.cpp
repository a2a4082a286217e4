#include "platform/tween/typewriter.h"

#include <vector>

#include "platform/text.h"
#include "platform/ui/text/rich_text_tags.h"

namespace kova::platform {
namespace {

// Whether each unit of `text` belongs to a well-formed tag.
std::vector<bool> TagUnits(std::u16string_view text, bool richText) {
  std::vector<bool> inTag(text.size(), false);
  if (!richText) return inTag;
  for (const RichTextTag& tag : FindRichTextTags(text)) {
    for (std::size_t i = 0; i < tag.length; ++i) inTag[tag.start + i] = true;
  }
  return inTag;
}

// Appends the tags of `text` and its visible units whose visible position lies in
// [from, to); a surrogate pair goes whole or not at all.
void AppendVisible(std::u16string& out, std::u16string_view text, bool richText, std::size_t from, std::size_t to) {
  const std::vector<bool> inTag = TagUnits(text, richText);
  std::size_t visible = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (inTag[i]) {
      out.push_back(text[i]);
      continue;
    }
    const bool pair = IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1]) && !inTag[i + 1];
    const std::size_t width = pair ? 2 : 1;
    if (visible >= from && visible + width <= to) out.append(text.substr(i, width));
    visible += width;
    i += width - 1;
  }
}

}  // namespace

std::size_t VisibleLength(std::string_view text, bool richText) {
  const std::u16string units = Utf8ToUtf16(text);
  const std::vector<bool> inTag = TagUnits(units, richText);
  std::size_t visible = 0;
  for (bool tag : inTag) visible += tag ? 0 : 1;
  return visible;
}

std::string RevealText(std::string_view startText, std::string_view endText, std::size_t revealed, bool richText) {
  std::u16string out;
  AppendVisible(out, Utf8ToUtf16(endText), richText, 0, revealed);
  // The start text's pair split by the count is left out too: its tail starts after it.
  AppendVisible(out, Utf8ToUtf16(startText), richText, revealed, static_cast<std::size_t>(-1));
  return Utf16ToUtf8(out);
}

}  // namespace kova::platform
