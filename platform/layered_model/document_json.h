// The layered-model runtime's reading of its documents (models, motions, physics): JSON of at
// most a given size whose root is an object. Pure: any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "platform/json.h"

namespace kova::platform {

// None for more than `maxBytes` bytes, text that is no JSON, or a root that is no object.
std::optional<Json> ParseDocumentObject(std::span<const std::uint8_t> bytes, std::size_t maxBytes, std::string_view source);

// A number that is finite and within ±limit.
bool IsBoundedNumber(const Json& value, double limit);

}  // namespace kova::platform
