// Writes and recognises the toolkit's rich-text mark-up: builders for the text engine's colour,
// size, bold and italic tags and for the toolkit's own image, link and emoji tags, converters of
// the bracketed short-hands and numeric emoji codes, and the compiled patterns the rich-text
// label parses with. The scripts may replace the pattern fields; the label uses what they hold
// when it parses. Every pattern stops a search after MatchLimit steps (ArgumentException), so
// hostile text costs a bounded time. Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/math.h"
#include "platform/regex.h"

namespace kova {

class HtmlUtil {
 public:
  HtmlUtil() = default;

  static constexpr const char* EMO_INSTANCE = "(&\\d+;)";
  static constexpr const char* COLOR_SIGIN = "<color=([^>]+)>(.*?)</color>";
  static constexpr const char* SIZE_BRACKET = "\\[size=(\\d+)\\](.*?)\\[size\\]";
  static constexpr const char* COLOR_BRACKET = "\\[color=([0-9a-fA-F]+)\\](.*?)\\[color\\]";
  static constexpr const char* BLANK = "\u3000";
  static constexpr const char* EMPTY_CLICK = " ";

  // Single-line patterns (a dot also matches a line break). allReg's groups: 1-4 image source,
  // scale, size, click; 5-6 link target, text; 7-9 emoji name, scale, size.
  static std::shared_ptr<platform::Regex> allReg;
  static std::shared_ptr<platform::Regex> imgReg;
  static std::shared_ptr<platform::Regex> aReg;
  static std::shared_ptr<platform::Regex> emoReg;
  static std::shared_ptr<platform::Regex> COLOR_REX;
  static std::shared_ptr<platform::Regex> sizeBracketReg;

  // The step limit of every pattern made from now on (the fields above are made again with it).
  static std::uint32_t MatchLimit();
  static void SetMatchLimit(std::uint32_t limit);
  // A pattern with the options of RegexOption (flags) and the current match limit.
  static std::shared_ptr<platform::Regex> NewRegex(const std::string& pattern, int options);

  // `color`: six hexadecimal digits, written with the opaque alpha ff.
  static std::string Color(const std::string& str, const std::string& color);
  static std::string Size(const std::string& str, std::int32_t size);
  static std::string Size(const std::string& str, const std::string& size);
  static std::string Bold(const std::string& str);
  static std::string Italic(const std::string& str);
  static std::string Img(const std::string& path, float scale, std::int32_t size, const std::string& click);
  static std::string Img(const std::string& path, float scale, std::int32_t size);
  static std::string Img(const std::string& path);
  static std::string Link(const std::string& str, const std::string& linkStr, const std::string& color,
                          bool withBracket);
  static std::string Link(const std::string& str, const std::string& linkStr);
  static std::string Emo(const std::string& name, float scale, std::int32_t size);
  static std::string Emo(const std::string& name);
  // Short-hands; a span holding a line break is left as it is, spans do not nest.
  static std::string ReplaceEmo(const std::string& str, float scale, std::int32_t size);
  static std::string ReplaceSize(const std::string& str);
  static std::string ReplaceColor(const std::string& str);
  // "#rrggbbaa" (the first character is not read); ArgumentException when the text is shorter
  // or a pair is not hexadecimal.
  static platform::Color StringToColor(const std::string& colorStr);
  // A scale as the tags carry it: at most seven significant digits ("1", "0.5").
  static std::string FormatScale(float scale);
};

// The options a script passes to NewRegex, as flags.
enum class RegexOption { None = 0, IgnoreCase = 1, Multiline = 2, Singleline = 16 };

}  // namespace kova
