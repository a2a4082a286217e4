/*
 * Parses a descriptor's JSON once, then hands out its members as checked numbers, vectors or text.
 * A value that fails a check leaves through Fail, which throws with the source name in front. The
 * readers take the object to look in, so the same checks serve nested entries as well as the
 * document itself.
 */
#include "platform/bundles/descriptor_reader.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>

#include "platform/core/exception.h"

namespace kova::platform::detail {

DescriptorReader::DescriptorReader(std::string_view json, std::string_view source)
    : source_(source), document_(ParseJson(json, source)) {
  if (!document_.is_object()) Fail("not a JSON object");
}

void DescriptorReader::Fail(std::string_view what) const {
  throw FormatException(fmt::format("{}: {}", source_, what));
}

double DescriptorReader::Number(const Json& object, std::string_view key, double min,
                                std::optional<double> fallback) const {
  const auto it = object.find(key);
  if (it == object.end()) {
    if (!fallback) Fail(fmt::format("no \"{}\"", key));
    return *fallback;
  }
  // The type test comes first because get<double> throws the JSON library's own error on a text or
  // an object. A fallback returned above skips this check, minimum included.
  if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < min) {
    Fail(fmt::format("\"{}\" is not a number of at least {}", key, min));
  }
  return it->get<double>();
}

int DescriptorReader::WholeNumber(const Json& object, std::string_view key, int min, int fallback) const {
  const double n = Number(object, key, min, fallback);
  // The range is tested while the value is still a double, since casting one beyond int is
  // undefined. 2.5 fails the floor test; 3.0 passes as 3.
  if (n != std::floor(n) || n > std::numeric_limits<int>::max()) Fail(fmt::format("\"{}\" is not a whole number", key));
  return static_cast<int>(n);
}

Vector4 DescriptorReader::Value(const Json& value, std::string_view where) const {
  if (value.is_number()) return Vector4{Finite(value, where, 1), 0, 0, 0};
  // An array of one number is refused; [1, 2] gives (1, 2, 0, 0).
  if (!value.is_array() || value.size() < 2 || value.size() > 4) {
    Fail(fmt::format("{} is not a number or 2 to 4 numbers", where));
  }
  float v[4] = {0, 0, 0, 0};
  for (std::size_t i = 0; i < value.size(); ++i) v[i] = Finite(value[i], where, value.size());
  return Vector4{v[0], v[1], v[2], v[3]};
}

std::string DescriptorReader::Text(const Json& object, std::string_view key, std::optional<std::string> fallback) const {
  const auto it = object.find(key);
  // The fallback covers an absent key only: a member that is present but empty or not a text still
  // fails.
  if (it == object.end() && fallback) return *fallback;
  if (it == object.end() || !it->is_string() || it->get_ref<const std::string&>().empty()) {
    Fail(fmt::format("no \"{}\" text", key));
  }
  return it->get<std::string>();
}

float DescriptorReader::Finite(const Json& number, std::string_view where, std::size_t count) const {
  if (!number.is_number() || !std::isfinite(number.get<double>())) Fail(Expected(where, count));
  return number.get<float>();
}

std::string DescriptorReader::Expected(std::string_view where, std::size_t count) {
  if (count == 1) return fmt::format("{} is not a finite number", where);
  return fmt::format("{} is not an array of {} numbers", where, count);
}

}  // namespace kova::platform::detail
