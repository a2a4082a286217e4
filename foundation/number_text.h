// The number grammar of the texts the client reads (configuration values, record fields, list
// and map texts): blanks around the number are allowed, then an optional sign, then decimal
// digits; fractions use a full stop and may have an exponent. Pure functions: any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace kova::detail {

// Blanks (space, tab, line breaks, vertical tab, form feed) removed at both ends.
std::string_view TrimBlanks(std::string_view text);

// None for a text that is no whole number or lies outside the 64-bit range.
std::optional<std::int64_t> ParseWholeNumber(std::string_view text);
// None for a text that is no number. "inf", "nan" and hexadecimal forms are not numbers here.
std::optional<double> ParseDecimalNumber(std::string_view text);

}  // namespace kova::detail
