/*
 * Maps a bundle type to its member name with a plain switch; a value outside the enum, such as one
 * cast from an integer, gives an empty view.
 */
#include "runtime/assets/res_type.h"

namespace kova {

std::string_view ResTypeName(ResType type) {
  switch (type) {
    case ResType::DEFAULT: return "DEFAULT";
    case ResType::UI: return "UI";
    case ResType::MAP: return "MAP";
    case ResType::TEXTURE: return "TEXTURE";
    case ResType::AUDIO: return "AUDIO";
    case ResType::EFFECT: return "EFFECT";
    case ResType::RIG2D: return "RIG2D";
    case ResType::MODEL2D: return "MODEL2D";
    case ResType::BATCH: return "BATCH";
  }
  return "";
}

}  // namespace kova
