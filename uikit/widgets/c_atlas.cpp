/*
 * Sprites are found by a linear scan over weak references, and MarkAsChanged pushes edits out by
 * walking the scenes from their roots down to the widgets that use this atlas.
 */
#include "uikit/widgets/c_atlas.h"

#include "uikit/agent/kova_ui_agent.h"
#include "uikit/widgets/c_sprite.h"

namespace kova {

using platform::Sprite;

void CAtlas::AddSprite(Sprite* sprite) { spriteList.emplace_back(sprite); }

Sprite* CAtlas::GetSprite(const std::string& theName) const {
  if (theName.empty()) return nullptr;
  for (const auto& ref : spriteList) {
    Sprite* sprite = ref.Get();
    if (sprite != nullptr && sprite->name() == theName) return sprite;
  }
  return nullptr;
}

void CAtlas::MarkAsChanged() {
  if (KovaUIAgent::IsEditorMode) KovaUIAgent::EditorSetDirty(gameObject());
  for (int i = 0; i < platform::SceneManager::sceneCount(); ++i) {
    for (platform::GameObject* root : platform::SceneManager::GetSceneAt(i).GetRootGameObjects()) {
      for (CSprite* sprite : root->GetComponentsInChildren<CSprite>()) {
        if (!sprite->isActiveAndEnabled() || sprite->Atlas() != this) continue;
        // RefreshSprite clears the widget's stored name first, so the lookup runs even though the
        // name is the same.
        sprite->RefreshSprite();
        if (KovaUIAgent::IsEditorMode) KovaUIAgent::EditorSetDirty(sprite);
      }
    }
  }
}

void CAtlas::OnDestroy() {
  // The unload needs the live texture, so it comes before the handle is cleared.
  if (platform::Texture2D* texture = mainTexture.Get()) texture->Unload();
  mainTexture = nullptr;
  spriteList.clear();
  spriteList.shrink_to_fit();
}

}  // namespace kova
