// Regex: one compiled pattern (PCRE2, UTF-8 with Unicode properties). Searching is unanchored,
// as the scripts' and the client's patterns expect: Match finds the first match at or after
// `start`. Immutable after construction; any thread may search concurrently.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kova::platform {

struct RegexOptions {
  bool ignoreCase = false;
  bool multiline = false;  // ^ and $ at every line
  bool dotAll = false;     // . matches line breaks too
  // The most steps one search may take before it fails with ArgumentException (0: PCRE2's own
  // default), so a pattern on hostile text ends instead of running for minutes.
  std::uint32_t matchLimit = 0;
};

struct RegexMatch {
  bool success = false;
  std::size_t index = 0;   // of the whole match
  std::size_t length = 0;
  // Group 0 is the whole match; a group that took no part is none.
  std::vector<std::optional<std::string>> groups;

  // The group's text, "" when it took no part or does not exist.
  std::string Group(std::size_t number) const;
};

class Regex {
 public:
  explicit Regex(std::string_view pattern, RegexOptions options = {});
  ~Regex();
  Regex(Regex&&) noexcept;
  Regex& operator=(Regex&&) noexcept;

  RegexMatch Match(std::string_view text, std::size_t start = 0) const;
  bool IsMatch(std::string_view text) const { return Match(text).success; }
  // Every non-overlapping match, left to right (an empty match advances one character).
  std::vector<RegexMatch> Matches(std::string_view text) const;
  // Every match replaced; "$1" or "${name}" in `replacement` insert groups, "$$" a dollar.
  std::string Replace(std::string_view text, std::string_view replacement) const;

  const std::string& Pattern() const { return pattern_; }

 private:
  struct Code;
  std::string pattern_;
  std::unique_ptr<Code> code_;
};

}  // namespace kova::platform
