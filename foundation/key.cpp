/*
 * Gives keys their hash and equality. The constructor computes the hash once, and operator== uses
 * it as a quick filter before comparing. HashOf and that comparison must agree: keys that compare
 * equal need the same hash.
 */
#include "foundation/key.h"

#include <cmath>
#include <functional>

namespace kova {
namespace {

using platform::Value;
using platform::ValueKind;

const void* Identity(const Value& value) {
  switch (value.Kind()) {
    case ValueKind::Object: return value.AsObjectBox()->Identity();
    case ValueKind::List: return value.Get<std::shared_ptr<Value::List>>().get();
    case ValueKind::Map: return value.Get<std::shared_ptr<Value::Map>>().get();
    default: return nullptr;
  }
}

bool ByIdentity(ValueKind kind) {
  return kind == ValueKind::Object || kind == ValueKind::List || kind == ValueKind::Map;
}

std::size_t HashOf(const Value& value) {
  if (value.IsNil()) return 0;  // as the default Key
  if (value.IsNumber()) {
    // Every number hashes by its double value, so kinds that compare equal hash alike.
    double d = value.ToDouble();
    if (d == 0) d = 0;  // -0.0 and 0.0 are one key
    return std::hash<double>{}(d);
  }
  // The address alone is hashed, so changing a list's content leaves its key findable.
  if (ByIdentity(value.Kind())) return std::hash<const void*>{}(Identity(value));
  if (value.Kind() == ValueKind::String) return std::hash<std::string>{}(value.AsString());
  return std::hash<std::string>{}(value.ToText()) ^ static_cast<std::size_t>(value.Kind());
}

}  // namespace

// `value_` is declared before `hash_`, so HashOf reads the value already moved in.
Key::Key(Value value) : value_(std::move(value)), hash_(HashOf(value_)) {}

bool operator==(const Key& a, const Key& b) {
  if (a.hash_ != b.hash_) return false;
  const ValueKind kind = a.value_.Kind();
  // Two separate lists with equal content are different keys.
  if (ByIdentity(kind) || ByIdentity(b.value_.Kind())) {
    return kind == b.value_.Kind() && Identity(a.value_) == Identity(b.value_);
  }
  return a.value_ == b.value_;
}

}  // namespace kova
