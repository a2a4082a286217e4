// The rich-text tags of the text generator, found in a UTF-16 text: only well-formed tags
// that close in proper nesting count; everything else is plain text. Internal to platform/ui.
#pragma once

#include <string_view>
#include <vector>

#include "platform/math.h"

namespace kova::platform {

enum class RichTextTagKind { Bold, Italic, Color, Size };

struct RichTextTag {
  std::size_t start = 0, length = 0;  // UTF-16 units, '<' to '>' inclusive
  RichTextTagKind kind = RichTextTagKind::Bold;
  bool closing = false;
  Color color;   // opening colour tags
  int size = 0;  // opening size tags, font units
};

// The tags in text order. Forms: <b> </b> <i> </i> <size=N> (1 to 9 digits) </size>
// <color=#rrggbb> <color=#rrggbbaa> (hex digits of either case) <color=NAME> </color>, names in
// lower case from a small table of common colour names. A closer counts only when it closes
// the innermost open tag, and an opener only when a closer closes it.
std::vector<RichTextTag> FindRichTextTags(std::u16string_view text);

}  // namespace kova::platform
