/*
 * Reads a skeleton's descriptor and looks animations up by name. Parse builds the result entry by
 * entry and throws at the first bad one, so a caller gets a complete descriptor or none. Both
 * lists are optional, and an empty object gives empty data.
 */
#include "platform/model2d/skeleton_data.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "platform/core/exception.h"
#include "platform/json.h"

namespace kova::platform {

SkeletonData::Descriptor SkeletonData::Parse(std::string_view json, std::string_view source) {
  // Malformed text does not throw here; it gives a discarded value that fails the object test.
  const Json document = Json::parse(json, nullptr, false);
  auto fail = [source](const std::string& what) { return FormatException(fmt::format("{}: {}", source, what)); };
  if (!document.is_object()) throw fail("skeleton data is a JSON object");
  Descriptor data;
  if (document.contains("animations")) {
    const Json& list = document["animations"];
    if (!list.is_array()) throw fail("\"animations\" is no array");
    for (const Json& entry : list) {
      if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string()) throw fail("an animation has no \"name\"");
      // A missing duration counts as 0, which passes the check below.
      const double duration = entry.value("duration", 0.0);
      if (!std::isfinite(duration) || duration < 0) throw fail("an animation's \"duration\" is no length");
      const std::string name = entry["name"].get<std::string>();
      // Names must be unique because FindAnimation returns the first match and would never reach a
      // second.
      if (std::any_of(data.animations.begin(), data.animations.end(), [&](const auto& a) { return a.name == name; })) {
        throw fail(fmt::format("two animations named '{}'", name));
      }
      data.animations.push_back({name, static_cast<float>(duration)});
    }
  }
  if (document.contains("skins")) {
    const Json& skins = document["skins"];
    if (!skins.is_array()) throw fail("\"skins\" is no array");
    for (const Json& skin : skins) {
      if (!skin.is_string()) throw fail("a skin is no text");
      data.skins.push_back(skin.get<std::string>());
    }
  }
  return data;
}

// The pointer leads into the stored list, so it must not be kept past Clear.
const SkeletonAnimationInfo* SkeletonData::FindAnimation(std::string_view name) const {
  for (const SkeletonAnimationInfo& animation : data_.animations) {
    if (animation.name == name) return &animation;
  }
  return nullptr;
}

}  // namespace kova::platform
