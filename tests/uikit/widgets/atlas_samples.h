// Atlases for the widget tests: prefabs carrying a CAtlas with named sprites over one texture,
// registered with the toolkit host under their template path ("UI/<name>/Prefabs/<name>").
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/render.h"
#include "tests/uikit/support/toolkit_host.h"
#include "uikit/widgets/c_atlas.h"

namespace kova::testing {

struct SpriteSpec {
  std::string name;
  float width;
  float height;
};

inline platform::Sprite* MakeSprite(const SpriteSpec& spec, platform::Texture2D* texture = nullptr) {
  if (texture == nullptr) texture = platform::Object::Create<platform::Texture2D>(64, 64);
  return platform::Object::Create<platform::Sprite>(texture, platform::Rect{0, 0, spec.width, spec.height},
                                                    platform::Vector2{0.5f, 0.5f}, 100.0f, platform::Vector4{},
                                                    spec.name);
}

inline std::string AtlasTemplatePath(const std::string& name) { return "UI/" + name + "/Prefabs/" + name; }

// An inactive prefab named `name` with its CAtlas, known to the host's template loader.
inline CAtlas* AddAtlas(ToolkitHost& host, const std::string& name, const std::vector<SpriteSpec>& sprites) {
  platform::GameObject* prefab = ToolkitHost::MakePrefab(name);
  auto* atlas = prefab->AddComponent<CAtlas>();
  auto* texture = platform::Object::Create<platform::Texture2D>(64, 64);
  atlas->mainTexture = texture;
  for (const SpriteSpec& spec : sprites) atlas->AddSprite(MakeSprite(spec, texture));
  host.AddPrefab(AtlasTemplatePath(name), prefab);
  return atlas;
}

}  // namespace kova::testing
