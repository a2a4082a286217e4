#include "platform/bundles/descriptor_reader.h"

#include <fmt/format.h>

#include <cmath>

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
  if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < min) {
    Fail(fmt::format("\"{}\" is not a number of at least {}", key, min));
  }
  return it->get<double>();
}

std::string DescriptorReader::Text(const Json& object, std::string_view key, std::optional<std::string> fallback) const {
  const auto it = object.find(key);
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
  return fmt::format("{} is not an array of {} numbers", where, count);
}

}  // namespace kova::platform::detail
