/*
 * Builds a new string from the stored bytes on each call, skipping three when they form a UTF-8
 * byte-order mark.
 */
#include "platform/engine/text_asset.h"

namespace kova::platform {

std::string TextAsset::text() const {
  std::size_t start = 0;
  if (bytes_.size() >= 3 && bytes_[0] == 0xEF && bytes_[1] == 0xBB && bytes_[2] == 0xBF) start = 3;
  return std::string(bytes_.begin() + static_cast<std::ptrdiff_t>(start), bytes_.end());
}

}  // namespace kova::platform
