// The text a typewriter tween shows part way: pure functions over UTF-8 texts, counting
// UTF-16 units as every character count of the client does. Rich-text tags (those the text
// generator recognises, rich_text_tags.h) are never cut and never counted.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kova::platform {

// The UTF-16 units of `text` that show as characters: with `richText`, the units of its
// well-formed tags are not counted.
std::size_t VisibleLength(std::string_view text, bool richText);

// The first `revealed` visible units of `endText`, followed by the visible units of
// `startText` from position `revealed` on (the old text stays until overwritten). With
// `richText` every tag of both texts is kept, whole and where it stood, so the result is
// balanced whatever the count (a partly revealed "<b>ab</b>" reads "<b>a</b>"). A surrogate
// pair that the count would split is left out whole.
std::string RevealText(std::string_view startText, std::string_view endText, std::size_t revealed, bool richText);

}  // namespace kova::platform
