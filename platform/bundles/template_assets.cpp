#include "platform/bundles/template_assets.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/bundles/audio_clip.h"
#include "platform/bundles/sprite_atlas_data.h"
#include "platform/core/exception.h"
#include "platform/engine/object_class.h"
#include "platform/engine/text_asset.h"
#include "platform/render/material.h"
#include "platform/render/shader.h"
#include "platform/render/sprite.h"
#include "platform/render/texture.h"
#include "platform/ui/graphics/font.h"

namespace kova::platform {
namespace {

std::string_view TextOf(const std::vector<std::uint8_t>& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Whether the bundle holds what `asset` names, by its index (and an atlas's sprite list).
bool Holds(const BundleFile& bundle, const TemplateAssetReference& asset, const std::string& source) {
  for (AssetKind kind : AssetKindsFor(*asset.cls)) {
    for (const BundleAssetEntry& entry : bundle.index().assets) {
      if (entry.name != asset.asset || entry.kind != kind) continue;
      if (asset.sprite.empty()) return true;
      const SpriteAtlasData atlas = SpriteAtlasData::Parse(TextOf(*bundle.Find(entry.file)), source);
      const auto named = [&](const SpriteRect& s) { return s.name == asset.sprite; };
      if (std::any_of(atlas.sprites.begin(), atlas.sprites.end(), named)) return true;
    }
  }
  return false;
}

}  // namespace

std::vector<AssetKind> AssetKindsFor(const ClassInfo& fieldClass) {
  if (ClassOf<Sprite>().IsA(fieldClass)) return {AssetKind::SpriteAtlas};
  if (ClassOf<Texture2D>().IsA(fieldClass)) return {AssetKind::Texture, AssetKind::SpriteAtlas};
  if (ClassOf<Font>().IsA(fieldClass)) return {AssetKind::Font};
  if (ClassOf<Material>().IsA(fieldClass)) return {AssetKind::Material};
  if (ClassOf<Shader>().IsA(fieldClass)) return {AssetKind::Shader};
  if (ClassOf<TextAsset>().IsA(fieldClass)) return {AssetKind::Text};
  if (ClassOf<AudioClip>().IsA(fieldClass)) return {AssetKind::AudioClip};
  if (ClassOf<Template>().IsA(fieldClass)) return {AssetKind::Template};
  return {};
}

std::vector<std::string> CheckBundleTemplates(const BundleFile& bundle, std::string_view bundleName) {
  std::vector<std::string> problems;
  for (const BundleAssetEntry& entry : bundle.index().assets) {
    if (entry.kind != AssetKind::Template) continue;
    const std::string source = fmt::format("{}:{}", bundleName, entry.file);
    try {
      Json document = ParseJson(TextOf(*bundle.Find(entry.file)), source);
      const TemplateCheckResult check = CheckTemplate(document, source);
      for (const std::string& unknown : check.unknownFields) problems.push_back(fmt::format("{}: {}", source, unknown));
      for (const TemplateAssetReference& asset : check.assets) {
        if (Holds(bundle, asset, source)) continue;
        const std::string name = asset.sprite.empty() ? asset.asset : asset.asset + "/" + asset.sprite;
        problems.push_back(fmt::format("{}: {} names the asset {}, which the bundle does not hold", source,
                                       asset.where, name));
      }
    } catch (const Exception& e) {
      problems.push_back(e.Message());
    }
  }
  return problems;
}

namespace detail {

Template::AssetResolver TemplateAssetResolver(AssetLookup lookup) {
  return [lookup = std::move(lookup)](const TemplateAssetReference& asset) -> Object* {
    for (AssetKind kind : AssetKindsFor(*asset.cls)) {
      Object* found = lookup(asset.asset, kind, asset.sprite);
      if (found != nullptr && ClassifyObject(*found).cls->IsA(*asset.cls)) return found;
    }
    return nullptr;
  };
}

}  // namespace detail
}  // namespace kova::platform
