// Video clip assets: a clip's frame rate and frame count, which is all this machine plays of a
// video (there is no codec). Its descriptor in a bundle is a JSON file "<name>.video.json":
//   { "frameRate": 30, "frameCount": 90 }      both positive; frameCount a whole number
// Main thread, like every engine object.
#pragma once

#include <string>
#include <string_view>

#include "platform/engine/object.h"

namespace kova::platform {

class VideoClip : public Object {
 public:
  VideoClip(std::string name, double frameRate, long frameCount)
      : Object(std::move(name)), frameRate_(frameRate), frameCount_(frameCount) {}

  struct Descriptor {
    double frameRate = 0;
    long frameCount = 0;
  };
  // FormatException naming `source` unless both values are there and positive.
  static Descriptor Parse(std::string_view json, std::string_view source);

  double frameRate() const { return frameRate_; }
  long frameCount() const { return frameCount_; }
  double length() const { return static_cast<double>(frameCount_) / frameRate_; }  // seconds

 private:
  double frameRate_;
  long frameCount_;
};

}  // namespace kova::platform
