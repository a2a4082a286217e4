/*
 * Screens documents before use: the size is checked ahead of the parse, and a failed parse becomes
 * an empty result instead of an exception.
 */
#include "platform/layered_model/document_json.h"

#include <cmath>
#include <exception>

namespace kova::platform {

std::optional<Json> ParseDocumentObject(std::span<const std::uint8_t> bytes, std::size_t maxBytes, std::string_view source) {
  if (bytes.size() > maxBytes) return std::nullopt;
  Json root;
  try {
    root = ParseJson(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), source);
  } catch (const std::exception&) {
    return std::nullopt;
  }
  if (!root.is_object()) return std::nullopt;
  return root;
}

bool IsBoundedNumber(const Json& value, double limit) {
  // The type test comes first because get<double>() throws on a string or an array.
  return value.is_number() && std::isfinite(value.get<double>()) && std::abs(value.get<double>()) <= limit;
}

}  // namespace kova::platform
