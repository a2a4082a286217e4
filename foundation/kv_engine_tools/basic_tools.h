// KvEngine.Tools.BasicTools: texts split by one separator character and parsed into numbers,
// lists, a 3D vector or a colour; number lists joined into a text; a percentage dice roll; an
// integer-array copy; a deep copy of an object graph. Any thread. Parsing is all or nothing:
// one part that is no number fails the call with FormatException, a missing element with
// IndexOutOfRangeException; only an empty array gives a warning and no result.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/file_utils.h"
#include "platform/math.h"
#include "platform/reflection/value_conversion.h"

namespace kova::KvEngine::Tools {

class BasicTools {
 public:
  using Strings = std::vector<std::string>;
  using Ints = std::vector<std::int32_t>;
  using Floats = std::vector<float>;

  static constexpr float PRECISION = 0.000001f;  // no member reads it; kept for the scripts

  // The parts between occurrences of `cutWord`, empty ones kept ("" gives one empty part).
  static Strings split(std::string_view content, char cutWord);
  static Strings ChangeStringToStringArray(std::string_view data, char curWord);
  static Floats ChangeStringArrayToFloatArray(const Strings& data);
  static Floats ChangeStringToFloatArray(std::string_view data, char splitWord);
  // The zero vector for ""; otherwise the first three of the comma-separated numbers.
  static platform::Vector3 ChangeStringToVector3(std::string_view data);
  // The first four numbers as red, green, blue and alpha.
  static platform::Color ChangeStringToColor(std::string_view data, char cutWord);

  // None, with the warning "此字符串非法 at Tools.changeStringArrayToStringList", for an empty array.
  static std::optional<Strings> ChangeStringArrayToStringList(const Strings& data);
  static std::optional<Strings> ChangeStringToStringList(std::string_view data, char curWord);
  // None, with the warning "此字符串非法 at Tools.changeStringToInt", for an empty array (the
  // float forms log the same text).
  static std::optional<Ints> changeStringToListInt(const Strings& data);
  static std::optional<Ints> ChangeStringToListInt(std::string_view data, char curWord);
  static std::optional<Floats> changeStringToListFloat(const Strings& data);
  static std::optional<Floats> ChangeStringToListFloat(std::string_view data, char curWord);
  static std::optional<Ints> changeStringToIntArray(const Strings& data);
  static std::optional<Ints> ChangeStringToIntArray(std::string_view data, char curWord);

  // "" for an absent list; else the numbers' default text forms joined with `separator`
  // (a float in its shortest text that reads back the same: 0.1f gives "0.1").
  static std::string ChangeListIntToString(const std::optional<Ints>& data, std::string_view separator);
  static std::string ChangeListFloatToString(const std::optional<Floats>& data, std::string_view separator);

  // A roll r from 0 to percent - 1 on this thread's generator (seeded once per thread, so rolls
  // in one clock tick differ); true when the integer part of percent * rate is at least r. A
  // percent of 0 rolls 0; a negative one raises ArgumentOutOfRangeException.
  static bool randomRate(double rate, std::int32_t percent);
  // The decision of randomRate for the roll `draw` (NaN rates never hold).
  static bool RateHolds(double rate, std::int32_t percent, std::int32_t draw);

  // A new array with the same elements; a new empty one for an absent array.
  static Ints copyIntArray(const std::optional<Ints>& data);

  // An independent copy of the whole graph of `obj`: plain values, lists and maps, and shared
  // objects of registered plain types (FileUtils::Clone). An engine object or an unregistered
  // type in the graph raises ArgumentException.
  template <class T>
  static T DeepCopy(const T& obj) {
    return platform::ConvertValue<T>(FileUtils::Clone(platform::ToValue(obj)));
  }
};

}  // namespace kova::KvEngine::Tools
