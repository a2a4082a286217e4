// Compiles a pattern once with PCRE2, then searches or substitutes in UTF-8 text and turns PCRE2's
// error codes into ArgumentException. Match does one search and copies the groups out; Matches
// calls it repeatedly with a moving start, while Replace hands the whole job to pcre2_substitute.
// The compiled code is just read after construction and each search makes its own match data,
// which is what lets threads share a Regex. The code unit width must be defined before pcre2.h is
// included, since it selects the 8-bit functions.
#define PCRE2_CODE_UNIT_WIDTH 8
#include "platform/regex/regex.h"

#include <pcre2.h>

#include "platform/core/exception.h"

namespace kova::platform {
namespace {

// A negative length means PCRE2 gave no complete message, so the bare number is reported instead.
std::string ErrorText(int code) {
  PCRE2_UCHAR buffer[256];
  int length = pcre2_get_error_message(code, buffer, sizeof(buffer));
  return length < 0 ? "error " + std::to_string(code) : std::string(reinterpret_cast<char*>(buffer), length);
}

struct MatchData {
  explicit MatchData(const pcre2_code* code) : data(pcre2_match_data_create_from_pattern(code, nullptr)) {}
  ~MatchData() { pcre2_match_data_free(data); }
  pcre2_match_data* data;
};

}  // namespace

// Owns both PCRE2 handles. The free functions accept null, so destruction also works when
// compilation failed or no limit was set.
struct Regex::Code {
  pcre2_code* code = nullptr;
  pcre2_match_context* context = nullptr;  // only with a match limit
  ~Code() {
    pcre2_match_context_free(context);
    pcre2_code_free(code);
  }
};

std::string RegexMatch::Group(std::size_t number) const {
  return number < groups.size() && groups[number] ? *groups[number] : std::string();
}

Regex::Regex(std::string_view pattern, RegexOptions options) : pattern_(pattern), code_(std::make_unique<Code>()) {
  std::uint32_t flags = PCRE2_UTF | PCRE2_UCP;
  if (options.ignoreCase) flags |= PCRE2_CASELESS;
  if (options.multiline) flags |= PCRE2_MULTILINE;
  if (options.dotAll) flags |= PCRE2_DOTALL;
  int error = 0;
  PCRE2_SIZE offset = 0;
  code_->code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), flags, &error, &offset,
                              nullptr);
  if (code_->code == nullptr) {
    throw ArgumentException("the pattern \"" + pattern_ + "\" does not compile at " + std::to_string(offset) + ": " +
                                ErrorText(error),
                            "pattern");
  }
  if (options.matchLimit > 0) {
    code_->context = pcre2_match_context_create(nullptr);
    pcre2_set_match_limit(code_->context, options.matchLimit);
  }
}

// Defaulted here because the header sees Code as an incomplete type, which unique_ptr cannot
// delete.
Regex::~Regex() = default;
Regex::Regex(Regex&&) noexcept = default;
Regex& Regex::operator=(Regex&&) noexcept = default;

RegexMatch Regex::Match(std::string_view text, std::size_t start) const {
  RegexMatch result;
  // A start equal to the size is still searched, since an empty match can occur at the very end.
  if (start > text.size()) return result;
  MatchData match(code_->code);
  int rc = pcre2_match(code_->code, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), start, 0, match.data,
                       code_->context);
  if (rc == PCRE2_ERROR_NOMATCH) return result;
  if (rc < 0) throw ArgumentException("matching \"" + pattern_ + "\" failed: " + ErrorText(rc), "text");
  const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(match.data);
  std::uint32_t groupCount = 0;
  pcre2_pattern_info(code_->code, PCRE2_INFO_CAPTURECOUNT, &groupCount);
  result.success = true;
  result.index = ovector[0];
  result.length = ovector[1] - ovector[0];
  for (std::uint32_t i = 0; i <= groupCount; ++i) {
    // rc is one more than the highest group that took part. For "(a)|(b)", matching "a" gives rc
    // 2, so group 2 is past the end; matching "b" gives rc 3 with group 1 unset.
    if (static_cast<int>(i) < rc && ovector[2 * i] != PCRE2_UNSET) {
      result.groups.emplace_back(std::string(text.substr(ovector[2 * i], ovector[2 * i + 1] - ovector[2 * i])));
    } else {
      result.groups.emplace_back(std::nullopt);
    }
  }
  return result;
}

std::vector<RegexMatch> Regex::Matches(std::string_view text) const {
  std::vector<RegexMatch> found;
  std::size_t start = 0;
  // The whole text is passed with an offset, so lookbehinds and anchors still see what precedes
  // start. "a*" on "ba" gives an empty match at 0, "a" at 1 and an empty match at 2; next is then
  // 3 and the loop ends.
  while (start <= text.size()) {
    RegexMatch match = Match(text, start);
    if (!match.success) break;
    std::size_t next = match.index + match.length;
    if (match.length == 0) {
      // Step over one whole UTF-8 character.
      next = match.index + 1;
      while (next < text.size() && (static_cast<unsigned char>(text[next]) & 0xC0) == 0x80) ++next;
    }
    found.push_back(std::move(match));
    start = next;
  }
  return found;
}

std::string Regex::Replace(std::string_view text, std::string_view replacement) const {
  // A first guess: 10 bytes of text and a 5-byte replacement get 79. If that is too small, the
  // second attempt uses the exact size PCRE2 reported.
  std::string output(text.size() + replacement.size() + 64, '\0');
  for (int attempt = 0; attempt < 2; ++attempt) {
    PCRE2_SIZE length = output.size();
    int rc = pcre2_substitute(code_->code, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), 0,
                              PCRE2_SUBSTITUTE_GLOBAL | PCRE2_SUBSTITUTE_OVERFLOW_LENGTH, nullptr, code_->context,
                              reinterpret_cast<PCRE2_SPTR>(replacement.data()), replacement.size(),
                              reinterpret_cast<PCRE2_UCHAR*>(output.data()), &length);
    if (rc >= 0) {
      output.resize(length);
      return output;
    }
    if (rc != PCRE2_ERROR_NOMEMORY) {
      throw ArgumentException("replacing with \"" + std::string(replacement) + "\" failed: " + ErrorText(rc),
                              "replacement");
    }
    output.resize(length);  // the length needed, told by the overflow option
  }
  throw ArgumentException("replacing with \"" + std::string(replacement) + "\" failed", "replacement");
}

}  // namespace kova::platform
