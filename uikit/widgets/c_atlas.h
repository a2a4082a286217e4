// The component on a sprite atlas's template: the atlas texture and its sprites, looked up by
// name. Filled in the template; main thread. Sprites and the texture are held weakly: one that
// has been destroyed is passed over.
#pragma once

#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/render.h"

namespace kova {

class CAtlas : public platform::Behaviour {
 public:
  CAtlas() = default;

  void AddSprite(platform::Sprite* sprite);
  // The first live sprite in list order whose name is exactly `theName`; null for an empty or
  // missing name.
  platform::Sprite* GetSprite(const std::string& theName) const;
  // While in editor mode the atlas's object is marked as changed; then every active sprite
  // widget of the loaded scenes that uses this atlas looks its sprite up again (and, in editor
  // mode, is marked as changed too).
  void MarkAsChanged();

  platform::Ref<platform::Texture2D> mainTexture;
  std::vector<platform::Ref<platform::Sprite>> spriteList;

 protected:
  // Unloads the texture's pixels (the asset unload) and forgets texture and sprites.
  void OnDestroy() override;
};

}  // namespace kova
