// Skeleton data of the 2D skeletal-animation runtime: a skeleton's animations (name and length)
// and skins, in the data's order. A bundle asset; its descriptor is "<name>.skeleton.json":
//   { "animations": [ { "name": "idle", "duration": 1.5 } ], "skins": [ "default" ] }
// Clear is the release operation the asset cache runs before it unloads the bundle: the data
// is empty afterwards. Main thread, like every engine object.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/object.h"

namespace kova::platform {

struct SkeletonAnimationInfo {
  std::string name;
  float duration = 0;  // seconds, not negative
};

class SkeletonData : public Object {
 public:
  struct Descriptor {
    std::vector<SkeletonAnimationInfo> animations;
    std::vector<std::string> skins;
  };
  SkeletonData(std::string name, Descriptor data) : Object(std::move(name)), data_(std::move(data)) {}

  // FormatException naming `source` for a descriptor of another shape, a duplicate animation
  // name, or a negative or non-finite duration.
  static Descriptor Parse(std::string_view json, std::string_view source);

  const std::vector<SkeletonAnimationInfo>& animations() const { return data_.animations; }
  const std::vector<std::string>& skins() const { return data_.skins; }
  // Null when there is no animation of that name.
  const SkeletonAnimationInfo* FindAnimation(std::string_view name) const;
  void Clear() { data_ = {}; }

 private:
  Descriptor data_;
};

}  // namespace kova::platform
