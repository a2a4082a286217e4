// VOUtil: texts turned into typed values by one conversion table, and the public fields of
// registered record types (value objects) read and written by name through the type registry.
// Conversions are pure (any thread); field access runs on the thread that owns the record, the
// main thread in this client. An absent text is std::nullopt, an absent object a nil Value.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/exception.h"
#include "platform/core/value.h"
#include "platform/math.h"
#include "platform/reflection.h"

namespace kova {

// The attributes of an XML element in the element's order. The platform reads no XML; whoever
// parses an element hands its attributes over in this form.
struct XmlElement {
  std::vector<std::pair<std::string, std::string>> attributes;

  // The first attribute of that name, or none.
  std::optional<std::string_view> Attribute(std::string_view name) const;
};

// The conversion table of GetValue<T>(text), T matched exactly, in this order:
//   std::int32_t, std::int64_t, float, double   decimal; "" or none give 0; else FormatException
//   bool                                        true/false in any case, blanks around; "" or none false
//   Vector2, Vector3                            "x,y" / "x,y,z"; fewer parts IndexOutOfRangeException
//   Vector4                                     GetVector4
//   Quaternion                                  "x,y,z,w"
//   std::vector<std::int32_t / std::int64_t>    "1,2,3"; "" or none give the empty list (the absent
//                                               array of the scripts' side); one bad part fails all
//   std::vector<std::string>                    split at commas as they stand ("" gives one "")
//   any other T                                 the text itself: std::string and Value take it,
//                                               every other T raises InvalidCastException
// Vector and text-array targets raise ArgumentNullException for an absent text.
class VOUtil {
 public:
  using Text = std::optional<std::string_view>;

  template <class T>
  static T GetValue(Text valueStr);
  // The public field `name` of the object `tar`, checked to be a T (no text conversion: another
  // kind raises InvalidCastException; nil gives T's empty value for texts, lists and objects and
  // raises for numbers, truth values and vectors). T's empty value when there is no such field.
  template <class T>
  static T GetValue(const platform::Value& tar, std::string_view name);
  // GetValue<T>(text) of the attribute `name` (none when it is missing).
  template <class T>
  static T GetValue(const XmlElement& tar, std::string_view name);
  // The public static field `name` of the type, checked as above; T's empty value when there is
  // no such field; an instance field raises ArgumentNullException.
  template <class T>
  static T GetValue(const platform::TypeInfo& cls, std::string_view name);
  // The field's value as it is; a missing field raises ArgumentException.
  static platform::Value GetValue(const platform::Value& tar, std::string_view name);
  // Whether `tar`'s type has a public field `name`.
  static bool HasValue(const platform::Value& tar, std::string_view name);

  // Converts `value`'s text form by the field's declared type and stores it. Takes the field
  // `name`, else "str_" + `name`; with neither, logs one Info line. A value that does not convert
  // or store leaves the field as it was, silently. Only a nil `tar` raises. An enumeration field
  // counts as its underlying integer (the registry declares it so).
  static void SetValue(const platform::Value& tar, std::string_view name, const platform::Value& value);
  // Stores `value` unconverted in the public static field; a missing field logs an Error line with
  // the stack text; an instance field raises ArgumentNullException.
  static void SetValue(const platform::TypeInfo& cls, std::string_view name, const platform::Value& value);

  // SetValue(vo, key, value) for every entry, in the table's order; returns `vo` (a pointer, a
  // shared pointer or an object Value). A key that is no text raises InvalidCastException, the
  // keys before it staying applied.
  template <class T>
  static T MakeVO(T vo, const platform::Value::Map& table);
  template <class T>
  static T MakeVO(T vo, const XmlElement& element);

  // "x,y,z,w", or named components in braces ("{x:1, w:4}", unnamed ones 0, the later of two
  // wins). A piece without ":" or too few parts raise IndexOutOfRangeException; an unknown
  // component, a bad number or a "}" before the "{" raise FormatException.
  static platform::Vector4 GetVector4(std::string_view msg);

 private:
  template <class T>
  static T CastFieldValue(const platform::Value& value, std::string_view name);
};

// ---- implementation of the templates ----

namespace detail {

std::int32_t VoInt32(VOUtil::Text text);
std::int64_t VoInt64(VOUtil::Text text);
float VoFloat(VOUtil::Text text);
double VoDouble(VOUtil::Text text);
bool VoBool(VOUtil::Text text);
platform::Vector2 VoVector2(VOUtil::Text text);
platform::Vector3 VoVector3(VOUtil::Text text);
platform::Vector4 VoVector4(VOUtil::Text text);
platform::Quaternion VoQuaternion(VOUtil::Text text);
std::vector<std::int32_t> VoInt32List(VOUtil::Text text);
std::vector<std::int64_t> VoInt64List(VOUtil::Text text);
std::vector<std::string> VoTextList(VOUtil::Text text);
[[noreturn]] void VoNoConversion(std::string_view target);
[[noreturn]] void VoWrongKind(const platform::Value& value, std::string_view field, std::string_view target);

// The public field of `tar`'s registered type (its own or the nearest registered base's), or
// null; ArgumentNullException for nil, InvalidCastException for a value that is no object.
const platform::FieldInfo* VoField(const platform::Value& tar, std::string_view name);

// Whether `value` is a T as a field type check sees it (lists and maps element by element).
template <class T>
bool VoIsA(const platform::Value& value) {
  using platform::ValueKind;
  if constexpr (std::is_same_v<T, platform::Value>) {
    return true;
  } else if constexpr (std::is_same_v<T, platform::Value::List> || std::is_same_v<T, platform::Value::Map>) {
    return value.Kind() == platform::detail::KindOf<T>();
  } else if constexpr (platform::detail::IsVector<T>::value) {
    if (value.Kind() != ValueKind::List) return false;
    for (const auto& element : value.AsList()) {
      if (!VoIsA<typename T::value_type>(element)) return false;
    }
    return true;
  } else if constexpr (platform::detail::IsMap<T>::value) {
    if (value.Kind() != ValueKind::Map) return false;
    for (const auto& [key, element] : value.AsMap()) {
      if (!VoIsA<typename T::key_type>(key) || !VoIsA<typename T::mapped_type>(element)) return false;
    }
    return true;
  } else if constexpr (platform::detail::KindOf<T>() == ValueKind::Object) {
    return value.Kind() == ValueKind::Object;  // the class is checked by the conversion
  } else {
    return value.Kind() == platform::detail::KindOf<T>();
  }
}

}  // namespace detail

template <class T>
T VOUtil::GetValue(Text valueStr) {
  if constexpr (std::is_same_v<T, std::int32_t>) {
    return detail::VoInt32(valueStr);
  } else if constexpr (std::is_same_v<T, std::int64_t>) {
    return detail::VoInt64(valueStr);
  } else if constexpr (std::is_same_v<T, float>) {
    return detail::VoFloat(valueStr);
  } else if constexpr (std::is_same_v<T, double>) {
    return detail::VoDouble(valueStr);
  } else if constexpr (std::is_same_v<T, bool>) {
    return detail::VoBool(valueStr);
  } else if constexpr (std::is_same_v<T, platform::Vector2>) {
    return detail::VoVector2(valueStr);
  } else if constexpr (std::is_same_v<T, platform::Vector3>) {
    return detail::VoVector3(valueStr);
  } else if constexpr (std::is_same_v<T, platform::Vector4>) {
    return detail::VoVector4(valueStr);
  } else if constexpr (std::is_same_v<T, platform::Quaternion>) {
    return detail::VoQuaternion(valueStr);
  } else if constexpr (std::is_same_v<T, std::vector<std::int32_t>>) {
    return detail::VoInt32List(valueStr);
  } else if constexpr (std::is_same_v<T, std::vector<std::int64_t>>) {
    return detail::VoInt64List(valueStr);
  } else if constexpr (std::is_same_v<T, std::vector<std::string>>) {
    return detail::VoTextList(valueStr);
  } else if constexpr (std::is_same_v<T, std::string>) {
    return valueStr ? std::string(*valueStr) : std::string();
  } else if constexpr (std::is_same_v<T, platform::Value>) {
    return valueStr ? platform::Value(std::string(*valueStr)) : platform::Value();
  } else {
    detail::VoNoConversion(platform::TypeDesc::Of<T>().Name());
  }
}

template <class T>
T VOUtil::GetValue(const platform::Value& tar, std::string_view name) {
  const platform::FieldInfo* field = detail::VoField(tar, name);
  if (field == nullptr) return T{};
  return CastFieldValue<T>(field->Get(platform::Target(tar)), name);
}

template <class T>
T VOUtil::GetValue(const XmlElement& tar, std::string_view name) {
  return GetValue<T>(tar.Attribute(name));
}

template <class T>
T VOUtil::GetValue(const platform::TypeInfo& cls, std::string_view name) {
  const platform::FieldInfo* field = cls.FindField(name);
  if (field == nullptr) return T{};
  return CastFieldValue<T>(field->Get(platform::Target()), name);
}

template <class T>
T VOUtil::MakeVO(T vo, const platform::Value::Map& table) {
  const platform::Value target = platform::ToValue(vo);
  for (const std::pair<platform::Value, platform::Value>& entry : table) {
    if (entry.first.Kind() != platform::ValueKind::String) {
      throw platform::InvalidCastException("MakeVO takes texts as keys, not " +
                                           std::string(platform::KindName(entry.first.Kind())));
    }
    SetValue(target, entry.first.AsString(), entry.second);
  }
  return vo;
}

template <class T>
T VOUtil::MakeVO(T vo, const XmlElement& element) {
  const platform::Value target = platform::ToValue(vo);
  for (const auto& [name, text] : element.attributes) SetValue(target, name, platform::Value(text));
  return vo;
}

template <class T>
T VOUtil::CastFieldValue(const platform::Value& value, std::string_view name) {
  if constexpr (std::is_same_v<T, platform::Value>) {
    return value;
  } else {
    constexpr bool plainValue = std::is_arithmetic_v<T> || std::is_enum_v<T> ||
                                std::is_same_v<T, platform::Vector2> || std::is_same_v<T, platform::Vector3> ||
                                std::is_same_v<T, platform::Vector4> || std::is_same_v<T, platform::Quaternion> ||
                                std::is_same_v<T, platform::Color> || std::is_same_v<T, platform::Rect>;
    if (value.IsNil()) {
      if constexpr (plainValue) {
        detail::VoWrongKind(value, name, platform::TypeDesc::Of<T>().Name());
      } else {
        return T{};
      }
    }
    if (!detail::VoIsA<T>(value)) detail::VoWrongKind(value, name, platform::TypeDesc::Of<T>().Name());
    return platform::FromValue<T>(value);
  }
}

}  // namespace kova
