// PropertsAttribute: on a message field, the value sent in place of the field type's default
// (0, false, the empty text). Attached to a field in the type registry under kKey, as a shared
// object; it applies to int32, int64, bool and text fields and is read at every encode.
#pragma once

#include <string_view>
#include <utility>

#include "platform/core/value.h"

namespace kova::Com::KvEngine::Net {

class PropertsAttribute {
 public:
  static constexpr std::string_view kKey = "PropertsAttribute";

  PropertsAttribute() = default;
  explicit PropertsAttribute(platform::Value value) : Default(std::move(value)) {}

  platform::Value Default;
};

}  // namespace kova::Com::KvEngine::Net
