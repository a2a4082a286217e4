/*
 * Takes an audio clip's length from its JSON descriptor; no sound data is read here.
 */
#include "platform/bundles/audio_clip.h"

#include "platform/bundles/descriptor_reader.h"

namespace kova::platform {

double AudioClip::ParseLength(std::string_view json, std::string_view source) {
  const detail::DescriptorReader read(json, source);
  return read.Number(read.document(), "length", 0);
}

}  // namespace kova::platform
