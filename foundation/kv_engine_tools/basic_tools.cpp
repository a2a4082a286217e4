/*
 * Turns separated text into numbers, vectors and colours, joins number lists back into text, and
 * rolls percentages. Each text form splits first and hands the parts to an array form, which runs
 * them through one shared parser loop, so both fail alike on a bad part. The list results are
 * absent only for an array of no parts; split yields one part even for "", so the text forms do
 * not reach that case.
 */
#include "foundation/kv_engine_tools/basic_tools.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>
#include <random>

#include "foundation/glog.h"
#include "foundation/number_text.h"
#include "platform/core/exception.h"

namespace kova::KvEngine::Tools {
namespace {

constexpr std::string_view kListWarning = "此字符串非法 at Tools.changeStringArrayToStringList";
constexpr std::string_view kNumberWarning = "此字符串非法 at Tools.changeStringToInt";

float ParseFloat(std::string_view text) {
  const auto number = detail::ParseDecimalNumber(text);
  if (!number) throw platform::FormatException(fmt::format("\"{}\" is not a number", text));
  return static_cast<float>(*number);
}

// The range is tested before the narrowing cast, so 2147483648 raises FormatException instead of
// wrapping to a negative number.
std::int32_t ParseInt(std::string_view text) {
  const auto number = detail::ParseWholeNumber(text);
  if (!number || *number < std::numeric_limits<std::int32_t>::min() || *number > std::numeric_limits<std::int32_t>::max()) {
    throw platform::FormatException(fmt::format("\"{}\" is not a 32-bit integer", text));
  }
  return static_cast<std::int32_t>(*number);
}

// Keeps order and count, so result i belongs to part i. A throw from parse leaves before the
// return, and the numbers gathered so far go with it.
template <class T, class Parse>
std::vector<T> ParseAll(const BasicTools::Strings& data, Parse parse) {
  std::vector<T> numbers;
  numbers.reserve(data.size());
  for (const std::string& part : data) numbers.push_back(parse(part));
  return numbers;
}

// The number lists of an array: none, with the warning, for an empty one.
template <class T, class Parse>
std::optional<std::vector<T>> ParseList(const BasicTools::Strings& data, Parse parse) {
  if (data.empty()) {
    GLog::Warning(kNumberWarning);
    return std::nullopt;
  }
  return ParseAll<T>(data, parse);
}

// Checks the index itself because operator[] on a vector does not: "1,2" read as a vector has size
// 2, so asking for index 2 raises instead of reading past the end.
float Element(const BasicTools::Floats& numbers, std::size_t index) {
  if (index >= numbers.size()) {
    throw platform::IndexOutOfRangeException(
        fmt::format("Element {} is missing: the text holds {} numbers", index, numbers.size()));
  }
  return numbers[index];
}

// fmt would write these values as nan and inf, so they are spelled out before it is asked.
std::string FloatText(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  return fmt::format("{}", value);
}

// The separator goes in front of each element but the first, so 1, 2, 3 with "|" gives "1|2|3". An
// absent list and an empty one both give "".
template <class T, class Text>
std::string Join(const std::optional<std::vector<T>>& data, std::string_view separator, Text text) {
  std::string joined;
  if (!data) return joined;
  for (std::size_t i = 0; i < data->size(); ++i) {
    if (i > 0) joined += separator;
    joined += text((*data)[i]);
  }
  return joined;
}

}  // namespace

BasicTools::Strings BasicTools::split(std::string_view content, char cutWord) {
  Strings parts;
  for (std::string_view part : detail::SplitAt(content, cutWord)) parts.emplace_back(part);
  return parts;
}

BasicTools::Strings BasicTools::ChangeStringToStringArray(std::string_view data, char curWord) {
  return split(data, curWord);
}

BasicTools::Floats BasicTools::ChangeStringArrayToFloatArray(const Strings& data) {
  return ParseAll<float>(data, ParseFloat);
}

BasicTools::Floats BasicTools::ChangeStringToFloatArray(std::string_view data, char splitWord) {
  return ChangeStringArrayToFloatArray(split(data, splitWord));
}

platform::Vector3 BasicTools::ChangeStringToVector3(std::string_view data) {
  // Must come before the split: "" would become one empty part, too few for a vector.
  if (data.empty()) return {};
  // All parts are parsed although three are used, so "1,2,3,x" fails on its fourth part.
  const Floats numbers = ChangeStringToFloatArray(data, ',');
  return {Element(numbers, 0), Element(numbers, 1), Element(numbers, 2)};
}

platform::Color BasicTools::ChangeStringToColor(std::string_view data, char cutWord) {
  const Floats numbers = ChangeStringToFloatArray(data, cutWord);
  return {Element(numbers, 0), Element(numbers, 1), Element(numbers, 2), Element(numbers, 3)};
}

std::optional<BasicTools::Strings> BasicTools::ChangeStringArrayToStringList(const Strings& data) {
  if (data.empty()) {
    GLog::Warning(kListWarning);
    return std::nullopt;
  }
  return data;
}

std::optional<BasicTools::Strings> BasicTools::ChangeStringToStringList(std::string_view data, char curWord) {
  return ChangeStringArrayToStringList(split(data, curWord));
}

std::optional<BasicTools::Ints> BasicTools::changeStringToListInt(const Strings& data) {
  return ParseList<std::int32_t>(data, ParseInt);
}

std::optional<BasicTools::Ints> BasicTools::ChangeStringToListInt(std::string_view data, char curWord) {
  return changeStringToListInt(split(data, curWord));
}

std::optional<BasicTools::Floats> BasicTools::changeStringToListFloat(const Strings& data) {
  return ParseList<float>(data, ParseFloat);
}

std::optional<BasicTools::Floats> BasicTools::ChangeStringToListFloat(std::string_view data, char curWord) {
  return changeStringToListFloat(split(data, curWord));
}

std::optional<BasicTools::Ints> BasicTools::changeStringToIntArray(const Strings& data) {
  return ParseList<std::int32_t>(data, ParseInt);
}

std::optional<BasicTools::Ints> BasicTools::ChangeStringToIntArray(std::string_view data, char curWord) {
  return changeStringToIntArray(split(data, curWord));
}

std::string BasicTools::ChangeListIntToString(const std::optional<Ints>& data, std::string_view separator) {
  return Join(data, separator, [](std::int32_t n) { return std::to_string(n); });
}

std::string BasicTools::ChangeListFloatToString(const std::optional<Floats>& data, std::string_view separator) {
  return Join(data, separator, FloatText);
}

bool BasicTools::randomRate(double rate, std::int32_t percent) {
  if (percent < 0) throw platform::ArgumentOutOfRangeException("percent must not be negative", "percent");
  // One generator per thread needs no lock, and random_device is read just on the thread's first
  // roll.
  thread_local std::mt19937 generator{std::random_device{}()};
  // A percent of 0 would ask for the range 0 to -1, which the distribution does not allow, so the
  // roll is fixed at 0.
  const std::int32_t draw = percent == 0 ? 0 : std::uniform_int_distribution<std::int32_t>(0, percent - 1)(generator);
  return RateHolds(rate, percent, draw);
}

// With percent 100 and rate 0.25 the product is 25, so a draw of 25 holds and 26 does not; a NaN
// product compares false.
bool BasicTools::RateHolds(double rate, std::int32_t percent, std::int32_t draw) {
  // Compared as doubles: the integer part of a huge or infinite product has no integer type.
  return std::trunc(static_cast<double>(percent) * rate) >= static_cast<double>(draw);
}

BasicTools::Ints BasicTools::copyIntArray(const std::optional<Ints>& data) { return data ? *data : Ints{}; }

}  // namespace kova::KvEngine::Tools
