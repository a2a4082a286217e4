// Base64 with the standard alphabet and "=" padding. Any thread.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/exception.h"

namespace kova::platform {

std::string Base64Encode(std::span<const std::uint8_t> data);
std::string Base64Encode(std::string_view text);
// White space (blank, tab, CR, LF) is skipped. Anything else outside the alphabet, a length
// that is no multiple of four, or padding other than one or two final "=" raises
// FormatException.
std::vector<std::uint8_t> Base64Decode(std::string_view text);

}  // namespace kova::platform
