// Audio clip assets: a reference to a sound with its length. Nothing plays sound on this
// machine; the clip carries what callers ask of one. Its descriptor is a JSON file:
//   { "length": 2.5 }          seconds, finite and not negative
// Main thread, like every engine object.
#pragma once

#include <string>
#include <string_view>

#include "platform/engine/object.h"

namespace kova::platform {

class AudioClip : public Object {
 public:
  AudioClip(std::string name, double length) : Object(std::move(name)), length_(length) {}

  // The descriptor's length; FormatException naming `source` when it has none.
  static double ParseLength(std::string_view json, std::string_view source);

  double length() const { return length_; }  // seconds

 private:
  double length_;
};

}  // namespace kova::platform
