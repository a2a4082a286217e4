#include "platform/core/value.h"

#include <fmt/format.h>

#include <cmath>

namespace kova::platform {
namespace {

constexpr const char* kKindNames[] = {
    "Nil",    "Bool",    "Char",    "Int8",  "UInt8",      "Int16", "UInt16", "Int32",
    "UInt32", "Int64",   "UInt64",  "Float", "Double",     "String", "Vector2", "Vector3",
    "Vector4", "Quaternion", "Color", "Rect", "List",      "Map",   "Object",
};

std::string FloatText(double v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  return fmt::format("{}", v);
}

bool IsUnsigned(ValueKind k) {
  return k == ValueKind::UInt8 || k == ValueKind::UInt16 || k == ValueKind::UInt32 || k == ValueKind::UInt64;
}

}  // namespace

// The kind is used as an index unchecked, so it must be one of the enumerators.
const char* KindName(ValueKind kind) { return kKindNames[static_cast<int>(kind)]; }

bool Value::IsNumber() const {
  ValueKind k = Kind();
  // Relies on the enum order: Bool and Char come before Int8 and so stay out, while String and the
  // later kinds come after Double.
  return k >= ValueKind::Int8 && k <= ValueKind::Double;
}

bool Value::IsInteger() const {
  ValueKind k = Kind();
  return k >= ValueKind::Int8 && k <= ValueKind::UInt64;
}

double Value::ToDouble() const {
  return std::visit(
      [this](const auto& v) -> double {
        using T = std::decay_t<decltype(v)>;
        // char16_t is an arithmetic type in C++, so a Char 'A' reads as 65 although IsNumber
        // denies it; bool is arithmetic too and needs the explicit exclusion.
        if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) {
          return static_cast<double>(v);
        } else {
          throw InvalidCastException(std::string("Value of kind ") + KindName(Kind()) + " is not a number");
        }
      },
      data_);
}

std::int64_t Value::ToInt64() const {
  return std::visit(
      [this](const auto& v) -> std::int64_t {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_floating_point_v<T>) {
          // Converting NaN or an infinity to an integer is undefined, so both are refused first.
          // The cast then drops the fraction toward zero: 2.9 gives 2 and -2.9 gives -2.
          if (!std::isfinite(v)) throw InvalidCastException("Value is not a finite number");
          return static_cast<std::int64_t>(v);
        } else if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) {
          // A UInt64 above INT64_MAX comes out negative, the largest one as -1; operator== depends
          // on this.
          return static_cast<std::int64_t>(v);
        } else {
          throw InvalidCastException(std::string("Value of kind ") + KindName(Kind()) + " is not a number");
        }
      },
      data_);
}

std::string Value::ToText() const {
  return std::visit(
      [](const auto& v) -> std::string {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::monostate>) {
          return {};
        } else if constexpr (std::is_same_v<T, bool>) {
          return v ? "True" : "False";
        } else if constexpr (std::is_same_v<T, char16_t>) {
          // One UTF-16 unit as UTF-8 (a lone surrogate becomes U+FFFD).
          char32_t c = (v >= 0xD800 && v <= 0xDFFF) ? 0xFFFD : v;
          std::string out;
          // One unit never exceeds 0xFFFF, so three bytes suffice: 0xE9 becomes C3 A9, and 0x20AC
          // becomes E2 82 AC.
          if (c < 0x80) {
            out += static_cast<char>(c);
          } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
          } else {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
          }
          return out;
        } else if constexpr (std::is_floating_point_v<T>) {
          return FloatText(v);
        } else if constexpr (std::is_arithmetic_v<T>) {
          return fmt::format("{}", v);
        } else if constexpr (std::is_same_v<T, std::string>) {
          return v;
        } else if constexpr (std::is_same_v<T, Vector2>) {
          return fmt::format("({:.2f}, {:.2f})", v.x, v.y);
        } else if constexpr (std::is_same_v<T, Vector3>) {
          return fmt::format("({:.2f}, {:.2f}, {:.2f})", v.x, v.y, v.z);
        } else if constexpr (std::is_same_v<T, Vector4> || std::is_same_v<T, Quaternion>) {
          return fmt::format("({:.2f}, {:.2f}, {:.2f}, {:.2f})", v.x, v.y, v.z, v.w);
        } else if constexpr (std::is_same_v<T, Color>) {
          return fmt::format("RGBA({:.3f}, {:.3f}, {:.3f}, {:.3f})", v.r, v.g, v.b, v.a);
        } else if constexpr (std::is_same_v<T, Rect>) {
          return fmt::format("(x:{:.2f}, y:{:.2f}, width:{:.2f}, height:{:.2f})", v.x, v.y, v.width, v.height);
        } else if constexpr (std::is_same_v<T, std::shared_ptr<List>>) {
          return fmt::format("List[{}]", v->size());
        } else if constexpr (std::is_same_v<T, std::shared_ptr<Map>>) {
          return fmt::format("Map[{}]", v->size());
        } else {
          return v->ToString();
        }
      },
      data_);
}

bool operator==(const Value& a, const Value& b) {
  if (a.IsNumber() && b.IsNumber()) {
    // Integers compare exactly (signedness considered); otherwise by double value.
    if (a.IsInteger() && b.IsInteger()) {
      bool au = IsUnsigned(a.Kind()), bu = IsUnsigned(b.Kind());
      std::int64_t ai = a.ToInt64(), bi = b.ToInt64();
      // UInt64 18446744073709551615 and Int32 -1 both read as -1, so a negative reading on the
      // unsigned side tells them apart. When both sides have the same signedness, equal readings
      // mean equal values.
      if (au != bu && ((au && ai < 0) || (bu && bi < 0))) return false;  // unsigned above INT64_MAX
      return ai == bi;
    }
    // With a floating kind on either side both are rounded to double, so Int64 9007199254740993
    // equals Double 9007199254740992. NaN equals nothing, itself included.
    return a.ToDouble() == b.ToDouble();
  }
  // Char does not count as a number above, so Char 'A' and Int32 65 differ here.
  if (a.Kind() != b.Kind()) return false;
  switch (a.Kind()) {
    case ValueKind::List:
      return a.AsList() == b.AsList();
    case ValueKind::Map:
      // Maps are vectors of pairs, so the same entries inserted in another order compare unequal.
      return a.AsMap() == b.AsMap();
    case ValueKind::Object:
      return a.AsObjectBox()->Identity() == b.AsObjectBox()->Identity();
    default:
      return a.data_ == b.data_;
  }
}

}  // namespace kova::platform
