/*
 * Builds rich-text tags as strings, rewrites bracketed short-hands into those tags, and compiles
 * the patterns that read them back. Builders and patterns must agree character for character, down
 * to the blank before the closing slash. The public pattern fields are made by NewRegex in
 * single-line mode; the converters use a private cache in Plain, where a dot stops at a line
 * break. Both take their step limit from matchLimit: SetMatchLimit remakes the fields at once, and
 * the cache notices a change on its next use.
 */
#include "uikit/richtext/html_util.h"

#include <cctype>
#include <cstdio>
#include <map>

#include "platform/core.h"

namespace kova {

namespace {

constexpr int kSingleline = static_cast<int>(RegexOption::Singleline);
// Deep enough for any chat line, small enough that a hostile text fails within milliseconds.
std::uint32_t matchLimit = 200000;

// The short-hand converters' patterns, in the default mode.
const platform::Regex& Plain(const char* pattern) {
  static std::uint32_t madeWith = 0;
  // Keyed by the pointer, not the text, so callers must pass lasting constants, as the converters
  // do. A returned reference dies when a changed limit clears the cache.
  static std::map<const char*, std::unique_ptr<platform::Regex>> cache;
  if (madeWith != matchLimit) {
    cache.clear();
    madeWith = matchLimit;
  }
  auto& slot = cache[pattern];
  if (!slot) slot = std::make_unique<platform::Regex>(pattern, platform::RegexOptions{.matchLimit = matchLimit});
  return *slot;
}

// Every match replaced; a text the pattern engine refuses (invalid UTF-8, or a search past the
// match limit) comes back unchanged.
std::string ReplaceOrKeep(const char* pattern, const std::string& text, const std::string& replacement) {
  try {
    return Plain(pattern).Replace(text, replacement);
  } catch (const platform::ArgumentException&) {
    return text;
  }
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Two characters as one hexadecimal byte; blanks around the digits are allowed.
int HexByte(const std::string& text, std::size_t at) {
  std::string piece = text.substr(at, 2);
  while (!piece.empty() && std::isspace(static_cast<unsigned char>(piece.front()))) piece.erase(0, 1);
  while (!piece.empty() && std::isspace(static_cast<unsigned char>(piece.back()))) piece.pop_back();
  int value = 0;
  for (char c : piece) {
    const int digit = HexDigit(c);
    if (digit < 0) throw platform::ArgumentException("\"" + text + "\" is not a #rrggbbaa colour", "colorStr");
    // The pair 8f gives 8 * 16 + 15 = 143; two digits cannot exceed 255.
    value = value * 16 + digit;
  }
  // Two blanks leave no digit to read, which is an error and not zero.
  if (piece.empty()) throw platform::ArgumentException("\"" + text + "\" is not a #rrggbbaa colour", "colorStr");
  return value;
}

}  // namespace

std::shared_ptr<platform::Regex> HtmlUtil::NewRegex(const std::string& pattern, int options) {
  platform::RegexOptions o;
  o.ignoreCase = (options & static_cast<int>(RegexOption::IgnoreCase)) != 0;
  o.multiline = (options & static_cast<int>(RegexOption::Multiline)) != 0;
  o.dotAll = (options & kSingleline) != 0;
  o.matchLimit = matchLimit;
  return std::make_shared<platform::Regex>(pattern, o);
}

// Group numbers follow the order of the alternatives, so an added group shifts those after it.
// Building these fields at start-up works because matchLimit has a constant initialiser and is set
// before them.
std::shared_ptr<platform::Regex> HtmlUtil::allReg = HtmlUtil::NewRegex(
    "<img src=(.+?) scale=(\\d*\\.?\\d+?) size=(\\d+) click=(.+?) />|<a href=([^>]+)>(.*?)</a>|"
    "<emo name=(.+?) scale=(\\d*\\.?\\d+?) size=(\\d+) />",
    kSingleline);
std::shared_ptr<platform::Regex> HtmlUtil::imgReg =
    HtmlUtil::NewRegex("<img src=(.+?) scale=(\\d*\\.?\\d+?) size=(\\d+) click=(.+?) />", kSingleline);
std::shared_ptr<platform::Regex> HtmlUtil::aReg = HtmlUtil::NewRegex("<a href=([^>]+)>(.*?)</a>", kSingleline);
std::shared_ptr<platform::Regex> HtmlUtil::emoReg =
    HtmlUtil::NewRegex("<emo name=(.+?) scale=(\\d*\\.?\\d+?) size=(\\d+) />", kSingleline);
std::shared_ptr<platform::Regex> HtmlUtil::COLOR_REX = HtmlUtil::NewRegex(COLOR_SIGIN, kSingleline);
std::shared_ptr<platform::Regex> HtmlUtil::sizeBracketReg = HtmlUtil::NewRegex(SIZE_BRACKET, kSingleline);

std::uint32_t HtmlUtil::MatchLimit() { return matchLimit; }

void HtmlUtil::SetMatchLimit(std::uint32_t limit) {
  // Set first, because NewRegex reads it. Each field is recompiled from its own text, so a
  // script's replacement pattern survives, though in single-line mode; no field may be null here.
  matchLimit = limit;
  allReg = NewRegex(allReg->Pattern(), kSingleline);
  imgReg = NewRegex(imgReg->Pattern(), kSingleline);
  aReg = NewRegex(aReg->Pattern(), kSingleline);
  emoReg = NewRegex(emoReg->Pattern(), kSingleline);
  COLOR_REX = NewRegex(COLOR_REX->Pattern(), kSingleline);
  sizeBracketReg = NewRegex(sizeBracketReg->Pattern(), kSingleline);
}

std::string HtmlUtil::FormatScale(float scale) {
  char buffer[32];
  // Drops trailing zeros and float noise: 1.0f gives 1 and 0.1f gives 0.1.
  std::snprintf(buffer, sizeof(buffer), "%.7g", static_cast<double>(scale));
  return buffer;
}

std::string HtmlUtil::Color(const std::string& str, const std::string& color) {
  return "<color=#" + color + "ff>" + str + "</color>";
}
std::string HtmlUtil::Size(const std::string& str, std::int32_t size) { return Size(str, std::to_string(size)); }
std::string HtmlUtil::Size(const std::string& str, const std::string& size) {
  return "<size=" + size + ">" + str + "</size>";
}
std::string HtmlUtil::Bold(const std::string& str) { return "<b>" + str + "</b>"; }
std::string HtmlUtil::Italic(const std::string& str) { return "<i>" + str + "</i>"; }

std::string HtmlUtil::Img(const std::string& path, float scale, std::int32_t size, const std::string& click) {
  return "<img src=" + path + " scale=" + FormatScale(scale) + " size=" + std::to_string(size) + " click=" + click +
         " />";
}
std::string HtmlUtil::Img(const std::string& path, float scale, std::int32_t size) {
  // One space and not an empty text, because the click group needs at least one character before
  // the blank and slash that end the tag.
  return Img(path, scale, size, EMPTY_CLICK);
}
std::string HtmlUtil::Img(const std::string& path) { return Img(path, 1, 24); }

std::string HtmlUtil::Link(const std::string& str, const std::string& linkStr, const std::string& color,
                           bool withBracket) {
  const std::string shown = withBracket ? "[" + str + "]" : str;
  // The colour tag sits inside the link, so it becomes part of the link pattern's text group.
  // linkStr must not hold a '>', which would end the target early.
  return "<a href=" + linkStr + ">" + Color(shown, color) + "</a>";
}
std::string HtmlUtil::Link(const std::string& str, const std::string& linkStr) {
  return Link(str, linkStr, "00ff00", true);
}

std::string HtmlUtil::Emo(const std::string& name, float scale, std::int32_t size) {
  return "<emo name=" + name + " scale=" + FormatScale(scale) + " size=" + std::to_string(size) + " />";
}
std::string HtmlUtil::Emo(const std::string& name) { return Emo(name, 1, 24); }

std::string HtmlUtil::ReplaceEmo(const std::string& str, float scale, std::int32_t size) {
  // Emo writes ${1} into the replacement as the name, and the group spans the whole code: &12;
  // becomes an emoji named &12; with both signs kept.
  return ReplaceOrKeep(EMO_INSTANCE, str, Emo("${1}", scale, size));
}
std::string HtmlUtil::ReplaceSize(const std::string& str) {
  return ReplaceOrKeep(SIZE_BRACKET, str, "<size=${1}>${2}</size>");
}
std::string HtmlUtil::ReplaceColor(const std::string& str) {
  // The braces keep the group number apart from the ff after it. The pattern takes any count of
  // digits; six make a full colour, as ff0000 becomes #ff0000ff.
  return ReplaceOrKeep(COLOR_BRACKET, str, "<color=#${1}ff>${2}</color>");
}

platform::Color HtmlUtil::StringToColor(const std::string& colorStr) {
  // Nine characters are the leading one plus four pairs, so HexByte never starts past the end;
  // further characters are ignored. #ff8000ff gives 1, 128 / 255 (about 0.502), 0 and 1.
  if (colorStr.size() < 9) throw platform::ArgumentException("\"" + colorStr + "\" is not a #rrggbbaa colour", "colorStr");
  return {static_cast<float>(HexByte(colorStr, 1)) / 255.0f, static_cast<float>(HexByte(colorStr, 3)) / 255.0f,
          static_cast<float>(HexByte(colorStr, 5)) / 255.0f, static_cast<float>(HexByte(colorStr, 7)) / 255.0f};
}

}  // namespace kova
