// Inside the bundle code: reading the JSON descriptors of assets (fonts, atlases, audio clips,
// materials) with errors that name the descriptor and the member at fault. Pure.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/json.h"
#include "platform/math.h"

namespace kova::platform::detail {

class DescriptorReader {
 public:
  // FormatException naming `source` when the text is no JSON object.
  DescriptorReader(std::string_view json, std::string_view source);

  const Json& document() const { return document_; }

  // FormatException: "<source>: <what>".
  [[noreturn]] void Fail(std::string_view what) const;

  // A finite number of at least `min`; `fallback` when absent and a fallback is given.
  double Number(const Json& object, std::string_view key, double min, std::optional<double> fallback = {}) const;
  // A whole number of at least `min` that fits an int; `fallback` when absent.
  int WholeNumber(const Json& object, std::string_view key, int min, int fallback) const;
  // A number (as x) or 2 to 4 numbers (missing parts zero); `where` names it in errors.
  Vector4 Value(const Json& value, std::string_view where) const;
  // A text that is not empty; `fallback` when absent and a fallback is given.
  std::string Text(const Json& object, std::string_view key, std::optional<std::string> fallback = {}) const;
  // `count` finite numbers, as a JSON array; `where` names the owner in errors.
  template <std::size_t N>
  std::array<float, N> Numbers(const Json& value, std::string_view where) const {
    std::array<float, N> out{};
    if (!value.is_array() || value.size() != N) Fail(Expected(where, N));
    for (std::size_t i = 0; i < N; ++i) out[i] = Finite(value[i], where, N);
    return out;
  }

 private:
  float Finite(const Json& number, std::string_view where, std::size_t count) const;
  static std::string Expected(std::string_view where, std::size_t count);

  std::string source_;
  Json document_;
};

}  // namespace kova::platform::detail
