/*
 * Converts texts to typed values and uses those conversions to fill the fields of registered
 * objects by name. The Vo functions serve the typed GetValue and raise on malformed text. SetValue
 * finds the field, takes the text form of the value and lets ConvertForField choose a conversion
 * by the field's declared type; some of its rules are more lenient than the Vo functions.
 * Exceptions from converting or storing end inside the object form of SetValue, while the static
 * form lets those from storing through.
 */
#include "foundation/vo_util.h"

#include <fmt/format.h>

#include <cctype>
#include <limits>

#include "foundation/glog.h"
#include "foundation/number_text.h"

namespace kova {

using platform::FieldInfo;
using platform::TypeDesc;
using platform::Value;
using platform::ValueKind;

std::optional<std::string_view> XmlElement::Attribute(std::string_view name) const {
  // Bound by reference, so the returned view points into the element's own string and stays valid
  // as long as that string is neither changed nor destroyed.
  for (const auto& [key, text] : attributes) {
    if (key == name) return std::string_view(text);
  }
  return std::nullopt;
}

namespace detail {
namespace {

// Every piece between commas (or `separator`), empty ones included, as they stand.
std::vector<std::string_view> SplitAt(std::string_view text, char separator) {
  // The pieces are views into `text`, which must outlive them. There is one piece more than there
  // are separators: "a,,b" gives "a", "" and "b", and an empty text gives one empty piece, so the
  // result is never empty.
  std::vector<std::string_view> parts;
  for (;;) {
    const std::size_t at = text.find(separator);
    // Without a further separator `at` is npos, and substr then takes the whole rest as the last
    // piece.
    parts.push_back(text.substr(0, at));
    if (at == std::string_view::npos) return parts;
    text.remove_prefix(at + 1);
  }
}

// Turns down an absent text only; an empty one passes and is left to the caller's parsing.
std::string_view Required(VOUtil::Text text, std::string_view target) {
  if (!text) throw platform::ArgumentNullException(fmt::format("No text to convert to {}", target), "valueStr");
  return *text;
}

// Indexes count from 0, in the message too: "1,2" asked for index 2 has 2 parts and part 2 is
// missing. Callers ask just for the parts they need, so surplus parts go unnoticed.
std::string_view Part(const std::vector<std::string_view>& parts, std::size_t index, std::string_view text) {
  if (index >= parts.size()) {
    throw platform::IndexOutOfRangeException(
        fmt::format("The text \"{}\" has {} parts, part {} is missing", text, parts.size(), index));
  }
  return parts[index];
}

float Float(std::string_view text) {
  const auto number = ParseDecimalNumber(text);
  if (!number) throw platform::FormatException(fmt::format("\"{}\" is not a number", text));
  // Narrowing rounds to float precision: "16777217" becomes 16777216.
  return static_cast<float>(*number);
}

template <class I>
I Whole(std::string_view text) {
  const auto number = ParseWholeNumber(text);
  // The range is tested before the cast, so "3000000000" raises for a 32-bit target instead of
  // wrapping to a negative number.
  if (!number || *number < std::numeric_limits<I>::min() || *number > std::numeric_limits<I>::max()) {
    throw platform::FormatException(fmt::format("\"{}\" is not a {}-bit integer", text, sizeof(I) * 8));
  }
  return static_cast<I>(*number);
}

template <class I>
std::vector<I> WholeList(VOUtil::Text text) {
  std::vector<I> values;
  if (!text || text->empty()) return values;
  // An empty part goes to Whole as it is, without the 0 that VoInt32 gives an empty text. The
  // first part that fails raises, and the values gathered so far are lost.
  for (std::string_view part : SplitAt(*text, ',')) values.push_back(Whole<I>(part));
  return values;
}

// "x,y,z" with exactly three parts, else the zero vector: the field form of a 3D vector.
Value ExactVector3(std::string_view text) {
  const auto parts = SplitAt(text, ',');
  // A wrong count is a result, not an error: through SetValue "1,2" overwrites the field with
  // zeros, while "1,2,x" has the right count, raises in Float and leaves the field alone.
  if (parts.size() != 3) return Value(platform::Vector3{});
  return Value(platform::Vector3{Float(parts[0]), Float(parts[1]), Float(parts[2])});
}

// Vectors separated by "|", each read from its parts 0 to 2.
Value Vector3List(std::string_view text) {
  Value::List vectors;
  if (text.empty()) return Value(std::move(vectors));
  // "1,2,3|4,5,6" gives two vectors. A trailing "|" adds an empty piece, which lacks parts 1 and 2
  // and so fails the whole list.
  for (std::string_view piece : SplitAt(text, '|')) {
    const auto parts = SplitAt(piece, ',');
    vectors.emplace_back(platform::Vector3{Float(Part(parts, 0, piece)), Float(Part(parts, 1, piece)),
                                           Float(Part(parts, 2, piece))});
  }
  return Value(std::move(vectors));
}

// A type marked `any` or tied to a class is turned down even when its kind matches, so
// ConvertForField passes such a field the value unconverted.
bool IsExactly(const TypeDesc& type, ValueKind kind) { return !type.any && type.cls == nullptr && type.kind == kind; }

bool IsListOf(const TypeDesc& type, ValueKind element) {
  return IsExactly(type, ValueKind::List) && type.args.size() == 1 && IsExactly(type.args[0], element);
}

template <class I>
Value ListValue(const std::vector<I>& values) {
  return platform::ToValue(values);
}

// The value a field of `type` receives from `text`, by the field conversion rules.
Value ConvertForField(const TypeDesc& type, const Value& value, const std::string& text) {
  // Unlike the other numbers, a bad or oversized text becomes 0 here instead of raising: "abc"
  // sets an Int32 field to 0 but leaves an Int64 field unchanged, because VoInt64 raises and
  // SetValue swallows that.
  if (IsExactly(type, ValueKind::Int32)) {
    const auto number = ParseWholeNumber(text);
    const bool fits = number && *number >= std::numeric_limits<std::int32_t>::min() &&
                      *number <= std::numeric_limits<std::int32_t>::max();
    return Value(fits ? static_cast<std::int32_t>(*number) : 0);
  }
  if (IsExactly(type, ValueKind::Int64)) return Value(VoInt64(text));
  if (IsExactly(type, ValueKind::Float)) return Value(VoFloat(text));
  if (IsExactly(type, ValueKind::Double)) return Value(VoDouble(text));
  if (IsExactly(type, ValueKind::Bool)) return Value(VoBool(text));
  if (IsExactly(type, ValueKind::Vector2)) return Value(VoVector2(text));
  if (IsExactly(type, ValueKind::Vector3)) return ExactVector3(text);
  if (IsExactly(type, ValueKind::Vector4)) return Value(VoVector4(text));
  if (IsExactly(type, ValueKind::Quaternion)) return Value(VoQuaternion(text));
  if (IsListOf(type, ValueKind::Int32)) return ListValue(VoInt32List(text));
  if (IsListOf(type, ValueKind::Int64)) return ListValue(VoInt64List(text));
  if (IsListOf(type, ValueKind::String)) return ListValue(VoTextList(text));
  if (IsListOf(type, ValueKind::Vector3)) return Vector3List(text);
  // Other field types, texts among them, get the original value rather than its text form; whether
  // it fits is left to the field's Set.
  return value;
}

// The part after the last "." of a registered full name.
std::string ShortName(const std::string& fullName) {
  const std::size_t dot = fullName.rfind('.');
  // "a.b.Item" gives "Item"; a name without a dot is returned whole.
  return dot == std::string::npos ? fullName : fullName.substr(dot + 1);
}

}  // namespace

// The 0 is for absent and empty texts; a text of blanks is not empty and goes to the parser.
std::int32_t VoInt32(VOUtil::Text text) { return !text || text->empty() ? 0 : Whole<std::int32_t>(*text); }
std::int64_t VoInt64(VOUtil::Text text) { return !text || text->empty() ? 0 : Whole<std::int64_t>(*text); }
float VoFloat(VOUtil::Text text) { return !text || text->empty() ? 0.0f : Float(*text); }

double VoDouble(VOUtil::Text text) {
  if (!text || text->empty()) return 0.0;
  // Parsed here rather than through Float, which would round the number to float precision.
  const auto number = ParseDecimalNumber(*text);
  if (!number) throw platform::FormatException(fmt::format("\"{}\" is not a number", *text));
  return *number;
}

bool VoBool(VOUtil::Text text) {
  if (!text || text->empty()) return false;
  const std::string_view word = TrimBlanks(*text);
  // Lowers only the letters of `word`, so `expected` must be given in lower case. " TRUE " is
  // trimmed and matches "true"; "1" matches neither word and raises, as does a text of blanks
  // only, which trims to nothing.
  auto is = [word](std::string_view expected) {
    if (word.size() != expected.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
      if (std::tolower(static_cast<unsigned char>(word[i])) != expected[i]) return false;
    }
    return true;
  };
  if (is("true")) return true;
  if (is("false")) return false;
  throw platform::FormatException(fmt::format("\"{}\" is not a truth value", *text));
}

platform::Vector2 VoVector2(VOUtil::Text text) {
  // "5,6,7" gives (5, 6), the third part being ignored; "5" raises because part 1 is missing.
  const std::string_view whole = Required(text, "Vector2");
  const auto parts = SplitAt(whole, ',');
  return {Float(Part(parts, 0, whole)), Float(Part(parts, 1, whole))};
}

// Stricter than ExactVector3 about too few parts, which raise here instead of giving the zero
// vector, and looser about extra ones, which are ignored.
platform::Vector3 VoVector3(VOUtil::Text text) {
  const std::string_view whole = Required(text, "Vector3");
  const auto parts = SplitAt(whole, ',');
  return {Float(Part(parts, 0, whole)), Float(Part(parts, 1, whole)), Float(Part(parts, 2, whole))};
}

platform::Vector4 VoVector4(VOUtil::Text text) { return VOUtil::GetVector4(Required(text, "Vector4")); }

platform::Quaternion VoQuaternion(VOUtil::Text text) {
  const std::string_view whole = Required(text, "Quaternion");
  const auto parts = SplitAt(whole, ',');
  return {Float(Part(parts, 0, whole)), Float(Part(parts, 1, whole)), Float(Part(parts, 2, whole)),
          Float(Part(parts, 3, whole))};
}

std::vector<std::int32_t> VoInt32List(VOUtil::Text text) { return WholeList<std::int32_t>(text); }
std::vector<std::int64_t> VoInt64List(VOUtil::Text text) { return WholeList<std::int64_t>(text); }

std::vector<std::string> VoTextList(VOUtil::Text text) {
  std::vector<std::string> values;
  // The pieces are copied into strings because the views would not outlive the caller's text.
  for (std::string_view part : SplitAt(Required(text, "a text list"), ',')) values.emplace_back(part);
  return values;
}

void VoNoConversion(std::string_view target) {
  throw platform::InvalidCastException(fmt::format("A text cannot be converted to {}", target));
}

void VoWrongKind(const Value& value, std::string_view field, std::string_view target) {
  throw platform::InvalidCastException(
      fmt::format("The field {} holds {} {}, not {}", field, platform::KindName(value.Kind()), value.ToText(), target));
}

const FieldInfo* VoField(const Value& tar, std::string_view name) {
  if (tar.IsNil()) throw platform::ArgumentNullException("The target object is absent", "tar");
  const platform::ClassInfo* cls = &tar.AsObjectBox()->Class();
  // Climbs from the object's own class to the first registered one and stops there, even if that
  // type lacks the field. An unregistered class derived from a registered one is thus served by
  // its base. Null means either that no class in the chain is registered or that the field was not
  // found.
  for (; cls != nullptr; cls = cls->base) {
    if (const platform::TypeInfo* type = platform::Types::Of(*cls)) return type->FindField(name);
  }
  return nullptr;
}

}  // namespace detail

Value VOUtil::GetValue(const Value& tar, std::string_view name) {
  const FieldInfo* field = detail::VoField(tar, name);
  // A missing field raises here, unlike in the typed GetValue, which returns an empty value;
  // HasValue makes the same lookup without raising for it.
  if (field == nullptr) {
    throw platform::ArgumentException(fmt::format("{} has no field {}", tar.ToText(), name), "name");
  }
  return field->Get(platform::Target(tar));
}

bool VOUtil::HasValue(const Value& tar, std::string_view name) { return detail::VoField(tar, name) != nullptr; }

void VOUtil::SetValue(const Value& tar, std::string_view name, const Value& value) {
  // Both lookups stand outside the try block, so a nil target raises to the caller instead of
  // being swallowed.
  const FieldInfo* field = detail::VoField(tar, name);
  // The exact name wins: for "hp" the field "str_hp" is tried only when "hp" is missing.
  if (field == nullptr) field = detail::VoField(tar, "str_" + std::string(name));
  if (field == nullptr) {
    GLog::Info(fmt::format("SetValue name：{0}找不到这个字段：{1}", tar.ToText(), name));
    return;
  }
  try {
    // The conversion works on the value's text form, even for a number, and finishes before Set is
    // called, so a failed conversion never reaches the field.
    field->Set(platform::Target(tar), detail::ConvertForField(field->Type(), value, value.ToText()));
  } catch (...) {
    // A value that does not convert or store leaves the field as it was.
  }
}

void VOUtil::SetValue(const platform::TypeInfo& cls, std::string_view name, const Value& value) {
  const FieldInfo* field = cls.FindField(name);
  if (field == nullptr) {
    GLog::Error("SetValue：" + detail::ShortName(cls.FullName()) + "找不到这个字段" + std::string(name), true);
    return;
  }
  // The empty target stands for a static field. No "str_" name is tried, and exceptions from Set
  // reach the caller.
  field->Set(platform::Target(), value);
}

platform::Vector4 VOUtil::GetVector4(std::string_view msg) {
  // A "{" anywhere selects the named form; text before it or after the first "}" is then ignored.
  const std::size_t open = msg.find('{');
  if (open == std::string_view::npos) {
    const auto parts = detail::SplitAt(msg, ',');
    return {detail::Float(detail::Part(parts, 0, msg)), detail::Float(detail::Part(parts, 1, msg)),
            detail::Float(detail::Part(parts, 2, msg)), detail::Float(detail::Part(parts, 3, msg))};
  }
  const std::size_t close = msg.find('}');
  // Also keeps the length below from underflowing when the first "}" stands before the "{".
  if (close == std::string_view::npos || close < open) {
    throw platform::FormatException(fmt::format("\"{}\" has no \"}}\" after its \"{{\"", msg));
  }
  platform::Vector4 vector;
  // For "{x:1, w:4}" open is 0 and close is 9, so the 8 characters between them split into "x:1"
  // and " w:4"; trimming turns " w" into "w". Empty braces give one empty piece, which has no part
  // 1 and raises.
  for (std::string_view piece : detail::SplitAt(msg.substr(open + 1, close - open - 1), ',')) {
    const auto halves = detail::SplitAt(piece, ':');
    const std::string_view component = detail::TrimBlanks(detail::Part(halves, 0, piece));
    // Read before the name is checked, so a piece with a bad number and an unknown name is
    // reported for its number.
    const float number = detail::Float(detail::Part(halves, 1, piece));
    if (component == "x") {
      vector.x = number;
    } else if (component == "y") {
      vector.y = number;
    } else if (component == "z") {
      vector.z = number;
    } else if (component == "w") {
      vector.w = number;
    } else {
      throw platform::FormatException(fmt::format("\"{}\" names no component of a 4D vector", component));
    }
  }
  return vector;
}

}  // namespace kova
