/*
 * Turns elapsed time into sprite names on the object's CSprite. RebuildSpriteList gathers and
 * sorts the matching atlas names, and Update steps through them. Update idles until a rebuild has
 * filled the list and cached the sprite.
 */
#include "uikit/richtext/c_sprite_animation.h"

#include <algorithm>

namespace kova {

void CSpriteAnimation::SetNamePrefix(const std::string& prefix) {
  if (prefix == _mPrefix) return;
  _mPrefix = prefix;
  RebuildSpriteList();
}

void CSpriteAnimation::RebuildSpriteList() {
  if (!_sprite) _sprite = GetComponent<CSprite>();
  _spriteNames.clear();
  CAtlas* atlas = _sprite ? _sprite->Atlas() : nullptr;
  if (atlas == nullptr) return;
  for (const auto& sprite : atlas->spriteList) {
    if (sprite && sprite->name().starts_with(_mPrefix)) _spriteNames.push_back(sprite->name());
  }
  std::sort(_spriteNames.begin(), _spriteNames.end());
  if (_spriteNames.size() == 1) {
    _sprite->SetSpriteName(_spriteNames.front());
    _sprite->SetNativeSize();
  }
}

void CSpriteAnimation::Awake() {
  Behaviour::Awake();
  if (GetComponent<CSprite>() == nullptr) gameObject()->AddComponent<CSprite>();
}

void CSpriteAnimation::Start() {
  Behaviour::Start();
  RebuildSpriteList();
}

void CSpriteAnimation::Update() {
  if (!_active || _spriteNames.size() < 2 || _mFps < 1 || !_sprite) return;
  _delta += static_cast<float>(platform::Time::deltaTime());
  const float rate = 1.0f / static_cast<float>(_mFps);
  if (_delta <= rate) return;
  // Subtracting instead of zeroing keeps the surplus: at 30 fps, a 0.05 s frame leaves about 0.017
  // s.
  _delta -= rate;
  ++_index;
  if (_index >= static_cast<std::int32_t>(_spriteNames.size())) {
    _index = 0;
    // When a non-looping run ends here, no name is set below, so the last frame stays visible.
    _active = _mLoop;
  }
  if (_active) {
    _sprite->SetSpriteName(_spriteNames[static_cast<std::size_t>(_index)]);
    _sprite->SetNativeSize();
  }
}

}  // namespace kova
