/*
 * Adds up frame time and swaps the sprite whenever a full period has passed.
 */
#include "modules/components/image_animation.h"

#include <fmt/format.h>

#include "platform/render.h"

namespace kova {

void ImageAnimation::Start() {
  _img = GetComponent<platform::Image>();
  _curIndex = startIndex;
}

void ImageAnimation::Update() {
  _delta += static_cast<float>(platform::Time::deltaTime());
  // speed 0 gives an endless period: nothing ever advances.
  const float period = 1.0f / static_cast<float>(speed);
  if (!(_delta > period)) return;
  // The remainder carries over to keep the average rate: at speed 10, 0.13 leaves 0.03. A negative
  // speed advances on every update.
  _delta = period > 0 ? _delta - period : 0;
  if (platform::Image* image = _img.Get()) {
    image->SetSprite(platform::Resources::Load<platform::Sprite>(fmt::format("{}{}_{}", _pathStr, sourceName, _curIndex)));
    image->SetNativeSize();
  }
  _curIndex = _curIndex >= endIndex ? startIndex : _curIndex + 1;
}

}  // namespace kova
