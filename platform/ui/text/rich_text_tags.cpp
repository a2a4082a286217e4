/*
 * Finds the bold, italic, colour and size tags in a text and returns those that pair up, in text
 * order. FindRichTextTags first collects each well-formed tag through ParseTag, then matches
 * openers and closers with a stack. Malformed or unpaired tags are left out of the result, and bad
 * input gives an empty optional instead of an exception.
 */
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/ui/text/rich_text_tags.h"

namespace kova::platform {
namespace {

// The longest well-formed tag is 17 units ("<color=#rrggbbaa>"); looking a little further
// for '>' keeps the scan linear on texts full of stray '<'.
constexpr std::size_t kLongestTag = 24;

// rgb packs red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7.
struct NamedColor {
  std::u16string_view name;
  std::uint32_t rgb;
};
// Common colour names with their usual web values, alphabetically.
constexpr std::array<NamedColor, 24> kNamedColors = {{
    {u"aqua", 0x00FFFF}, {u"black", 0x000000}, {u"blue", 0x0000FF}, {u"brown", 0xA52A2A},
    {u"cyan", 0x00FFFF}, {u"darkblue", 0x00008B}, {u"fuchsia", 0xFF00FF}, {u"gray", 0x808080},
    {u"green", 0x008000}, {u"grey", 0x808080}, {u"lightblue", 0xADD8E6}, {u"lime", 0x00FF00},
    {u"magenta", 0xFF00FF}, {u"maroon", 0x800000}, {u"navy", 0x000080}, {u"olive", 0x808000},
    {u"orange", 0xFFA500}, {u"pink", 0xFFC0CB}, {u"purple", 0x800080}, {u"red", 0xFF0000},
    {u"silver", 0xC0C0C0}, {u"teal", 0x008080}, {u"white", 0xFFFFFF}, {u"yellow", 0xFFFF00},
}};

int HexDigit(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// Takes '#' with 6 or 8 hex digits of either case, or a lower-case name from the table. "#ff8000"
// gives 1, 128 / 255 and 0, with alpha left at 1.
std::optional<Color> ParseColor(std::u16string_view value) {
  if (!value.empty() && value[0] == u'#') {
    const std::u16string_view digits = value.substr(1);
    if (digits.size() != 6 && digits.size() != 8) return std::nullopt;
    float channels[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i < digits.size(); i += 2) {
      const int high = HexDigit(digits[i]), low = HexDigit(digits[i + 1]);
      if (high < 0 || low < 0) return std::nullopt;
      channels[i / 2] = static_cast<float>(high * 16 + low) / 255;
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
  }
  for (const NamedColor& named : kNamedColors) {
    if (named.name == value) {
      return Color{((named.rgb >> 16) & 0xFF) / 255.0f, ((named.rgb >> 8) & 0xFF) / 255.0f,
                   (named.rgb & 0xFF) / 255.0f, 1};
    }
  }
  return std::nullopt;
}

std::optional<int> ParseSize(std::u16string_view digits) {
  // Nine digits reach at most 999999999, which fits a 32-bit int; a tenth could overflow it.
  if (digits.empty() || digits.size() > 9) return std::nullopt;
  int value = 0;
  for (char16_t c : digits) {
    if (c < u'0' || c > u'9') return std::nullopt;
    value = value * 10 + (c - u'0');
  }
  return value;
}

// The tag whose text (without '<' and '>') is `body`, or none.
std::optional<RichTextTag> ParseTag(std::u16string_view body) {
  using K = RichTextTagKind;
  RichTextTag tag;
  if (body == u"b" || body == u"/b") tag.kind = K::Bold;
  else if (body == u"i" || body == u"/i") tag.kind = K::Italic;
  else if (body == u"/color") tag.kind = K::Color;
  else if (body == u"/size") tag.kind = K::Size;
  else if (body.starts_with(u"color=")) {
    const auto color = ParseColor(body.substr(6));
    if (!color) return std::nullopt;
    tag.kind = K::Color, tag.color = *color;
    return tag;
  } else if (body.starts_with(u"size=")) {
    const auto size = ParseSize(body.substr(5));
    if (!size) return std::nullopt;
    tag.kind = K::Size, tag.size = *size;
    return tag;
  } else {
    return std::nullopt;
  }
  // Only the bare tags get here, as those with a value have returned as openers. The body matched
  // a literal, so body[0] exists.
  tag.closing = body[0] == u'/';
  return tag;
}

}  // namespace

std::vector<RichTextTag> FindRichTextTags(std::u16string_view text) {
  std::vector<RichTextTag> candidates;
  for (std::size_t at = text.find(u'<'); at != std::u16string_view::npos; at = text.find(u'<', at + 1)) {
    // `close` counts from the '<': for "<b>" it is 2, so the body is 1 unit long and the tag 3.
    const std::size_t close = text.substr(at, kLongestTag).find(u'>');
    if (close == std::u16string_view::npos) continue;
    if (auto tag = ParseTag(text.substr(at + 1, close - 1))) {
      tag->start = at, tag->length = close + 1;
      candidates.push_back(*tag);
      // Moves to the '>', and the loop searches on from the next unit. After a failed parse only
      // the '<' is passed, so "<<b>" still yields its bold tag.
      at += close;
    }
  }
  // Balance: an open tag counts once the innermost closer of its kind closes it.
  std::vector<bool> matched(candidates.size(), false);
  // Indices of the openers still waiting for a closer, innermost last.
  std::vector<std::size_t> open;
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    if (!candidates[i].closing) {
      open.push_back(i);
    } else if (!open.empty() && candidates[open.back()].kind == candidates[i].kind) {
      matched[open.back()] = matched[i] = true;
      open.pop_back();
    }
  }
  std::vector<RichTextTag> tags;
  // A separate pass, because an opener is known to count only once its closer has been seen.
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    if (matched[i]) tags.push_back(candidates[i]);
  }
  return tags;
}

}  // namespace kova::platform
