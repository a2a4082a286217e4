// The type registry's conversion of a Value to a C++ type, used by field sets and calls by
// name. Stricter than FromValue: a number converts to another numeric kind only when T can
// hold it exactly (whole and in range for integers); nil gives T's empty value (0, false,
// "", a zero vector, an empty list, null, none for an optional); any other kind raises InvalidCastException.
#pragma once

#include <cmath>
#include <limits>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/core/callable.h"
#include "platform/core/value.h"

namespace kova::platform {

template <class T>
T ConvertValue(const Value& v);

namespace detail {

[[noreturn]] void ThrowConversion(const Value& v, std::string_view target);

template <class T>
T ConvertInteger(const Value& v, std::string_view target) {
  using Limits = std::numeric_limits<T>;
  if (v.Is<std::uint64_t>()) {
    const std::uint64_t u = v.Get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(Limits::max())) ThrowConversion(v, target);
    return static_cast<T>(u);
  }
  if (v.IsInteger() || v.Is<char16_t>()) {
    const std::int64_t i = v.ToInt64();
    if (i < static_cast<std::int64_t>(Limits::min())) ThrowConversion(v, target);
    if (i > 0 && static_cast<std::uint64_t>(i) > static_cast<std::uint64_t>(Limits::max())) ThrowConversion(v, target);
    return static_cast<T>(i);
  }
  if (v.Is<float>() || v.Is<double>()) {
    const double d = v.ToDouble();
    // Both bounds are powers of two (or 0), so the comparison is exact.
    const double low = static_cast<double>(Limits::min());
    const double high = std::ldexp(1.0, Limits::digits);
    if (!std::isfinite(d) || std::trunc(d) != d || d < low || d >= high) ThrowConversion(v, target);
    return static_cast<T>(d);
  }
  ThrowConversion(v, target);
}

template <class M>
M ConvertMap(const Value& v) {
  M out;
  if (v.IsNil()) return out;
  if (v.Kind() != ValueKind::Map) ThrowConversion(v, TypeDesc::Of<M>().Name());
  for (const auto& [key, item] : v.AsMap()) {
    out.insert_or_assign(ConvertValue<typename M::key_type>(key), ConvertValue<typename M::mapped_type>(item));
  }
  return out;
}

}  // namespace detail

template <class T>
T ConvertValue(const Value& v) {
  using U = std::remove_cvref_t<T>;
  if constexpr (std::is_same_v<U, Value>) {
    return v;
  } else if constexpr (std::is_enum_v<U>) {
    return static_cast<U>(ConvertValue<std::underlying_type_t<U>>(v));
  } else if constexpr (std::is_same_v<U, bool>) {
    if (v.IsNil()) return false;
    if (!v.Is<bool>()) detail::ThrowConversion(v, "Bool");
    return v.AsBool();
  } else if constexpr (std::is_integral_v<U>) {
    if (v.IsNil()) return U{};
    return detail::ConvertInteger<U>(v, KindName(detail::KindOf<U>()));
  } else if constexpr (std::is_floating_point_v<U>) {
    if (v.IsNil()) return U{};
    if (!v.IsNumber() && !v.Is<char16_t>()) detail::ThrowConversion(v, KindName(detail::KindOf<U>()));
    return static_cast<U>(v.ToDouble());
  } else if constexpr (std::is_same_v<U, Value::List> || std::is_same_v<U, Value::Map>) {
    if (v.IsNil()) return U{};
    if (v.Kind() != detail::KindOf<U>()) detail::ThrowConversion(v, KindName(detail::KindOf<U>()));
    return FromValue<U>(v);
  } else if constexpr (detail::IsMap<U>::value) {
    return detail::ConvertMap<U>(v);
  } else if constexpr (detail::IsOptional<U>::value) {
    if (v.IsNil()) return std::nullopt;
    return ConvertValue<typename U::value_type>(v);
  } else if constexpr (detail::IsPair<U>::value) {
    if (v.IsNil()) return U{};
    if (v.Kind() != ValueKind::List || v.AsList().size() != 2) detail::ThrowConversion(v, "a pair of two values");
    return U{ConvertValue<typename U::first_type>(v.AsList()[0]), ConvertValue<typename U::second_type>(v.AsList()[1])};
  } else if constexpr (detail::IsVector<U>::value) {
    U out;
    if (v.IsNil()) return out;
    if (v.Kind() != ValueKind::List) detail::ThrowConversion(v, TypeDesc::Of<U>().Name());
    out.reserve(v.AsList().size());
    for (const Value& e : v.AsList()) out.push_back(ConvertValue<typename U::value_type>(e));
    return out;
  } else {
    // Texts, math values and objects: the kind must match exactly.
    return FromValue<U>(v);
  }
}

}  // namespace kova::platform
