// An entry of the character-model view's class-wide release pool: a runtime model and the game
// time (whole seconds) it was put there. Nothing in the client adds entries; Release() drops
// those older than ten seconds, releasing their models.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/model2d.h"

namespace kova {

struct ReleaseVO {
  std::int32_t time = 0;
  std::shared_ptr<platform::LayeredModel> model;
};

}  // namespace kova
