// Plays the sprites of its image widget's atlas whose names start with a prefix, in name order,
// at a fixed frame rate, once or in a loop (at most one frame is taken per engine frame; a
// surplus of time carries over). Needs a CSprite on its object (one is added when missing). A
// non-looping animation stops on its last frame for good. Main thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "uikit/widgets/c_sprite.h"

namespace kova {

namespace uikit {
void RegisterTypes();
}

class CSpriteAnimation : public platform::Behaviour {
 public:
  CSpriteAnimation() = default;

  std::int32_t FramesPerSecond() const { return _mFps; }
  void SetFramesPerSecond(std::int32_t fps) { _mFps = fps; }
  const std::string& NamePrefix() const { return _mPrefix; }
  // A different prefix rebuilds the frame list at once.
  void SetNamePrefix(const std::string& prefix);
  bool Loop() const { return _mLoop; }
  void SetLoop(bool loop) { _mLoop = loop; }
  bool IsPlaying() const { return _active; }
  // The frame names, sorted.
  const std::vector<std::string>& Frames() const { return _spriteNames; }

  // The atlas's sprites named with the prefix, sorted by text (frame numbers need equal widths);
  // a single one is shown at once.
  void RebuildSpriteList();

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  friend void uikit::RegisterTypes();

  std::int32_t _mFps = 30;
  std::string _mPrefix;
  bool _mLoop = true;
  platform::Ref<CSprite> _sprite;
  float _delta = 0;
  std::int32_t _index = 0;
  bool _active = true;
  std::vector<std::string> _spriteNames;
};

}  // namespace kova
