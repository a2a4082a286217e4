#include "foundation/number_text.h"

#include <cctype>
#include <charconv>

namespace kova::detail {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// The text without blanks and a leading "+", which from_chars does not take; empty when the
// sign stands alone or is followed by another sign.
std::string_view Unsigned(std::string_view text) {
  text = TrimBlanks(text);
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (text.empty() || text.front() == '+' || text.front() == '-') return {};
  }
  return text;
}

}  // namespace

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::optional<std::int64_t> ParseWholeNumber(std::string_view text) {
  text = Unsigned(text);
  if (text.empty()) return std::nullopt;
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<double> ParseDecimalNumber(std::string_view text) {
  text = Unsigned(text);
  if (text.empty()) return std::nullopt;
  // Only digits, one sign, a full stop and an exponent: from_chars alone would take "inf" and "nan".
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != '+' && c != 'e' && c != 'E') {
      return std::nullopt;
    }
  }
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (end != text.data() + text.size()) return std::nullopt;
  // Out of range: from_chars reports it and leaves the value; such texts are no usable numbers.
  if (error != std::errc()) return std::nullopt;
  return value;
}

}  // namespace kova::detail
