/*
 * Matches the assets that templates name with the assets a bundle holds, both as a check that
 * lists problems and as a resolver used at load. The two CheckBundleTemplates overloads turn a
 * finished bundle or a plan into the same BundleEntry list, so Check needs to know only one form.
 * AssetKindsFor is shared by the check and the resolver, which keeps them agreed on the kinds that
 * may answer a field and on their order.
 */
#include "platform/bundles/template_assets.h"

#include <fmt/format.h>

#include <algorithm>
#include <functional>

#include "platform/bundles/audio_clip.h"
#include "platform/bundles/sprite_atlas_data.h"
#include "platform/core/exception.h"
#include "platform/files.h"
#include "platform/engine/object_class.h"
#include "platform/engine/text_asset.h"
#include "platform/media/video_clip.h"
#include "platform/model2d/skeleton_data.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/shader.h"
#include "platform/render/sprite.h"
#include "platform/render/texture.h"
#include "platform/ui/graphics/font.h"

namespace kova::platform {
namespace {

std::string_view TextOf(const std::vector<std::uint8_t>& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// What the check needs of a bundle, written or not: its assets and a way to read each.
struct BundleEntry {
  std::string name;
  AssetKind kind;
  std::string source;  // for messages
  // Called only when the content is needed, for a template or for an atlas a reference looks into.
  // Nothing is cached, so an atlas is read and parsed again for each sprite reference that reaches
  // it.
  std::function<std::string()> read;
};

// Whether the bundle holds what `asset` names (for a sprite: an atlas listing it).
bool Holds(const std::vector<BundleEntry>& entries, const TemplateAssetReference& asset) {
  for (AssetKind kind : AssetKindsFor(*asset.cls)) {
    for (const BundleEntry& entry : entries) {
      if (entry.name != asset.asset || entry.kind != kind) continue;
      if (asset.sprite.empty()) return true;
      // A sprite reference needs more than the atlas's name: the descriptor is parsed to see
      // whether it lists the sprite. A descriptor that does not parse throws out of here into the
      // catch in Check.
      const SpriteAtlasData atlas = SpriteAtlasData::Parse(entry.read(), entry.source);
      const auto named = [&](const SpriteRect& s) { return s.name == asset.sprite; };
      if (std::any_of(atlas.sprites.begin(), atlas.sprites.end(), named)) return true;
    }
  }
  return false;
}

std::vector<std::string> Check(const std::vector<BundleEntry>& entries) {
  std::vector<std::string> problems;
  for (const BundleEntry& entry : entries) {
    if (entry.kind != AssetKind::Template) continue;
    // The try sits inside the loop so that one bad template costs only its own remaining checks.
    // Problems already noted for it stay in the list, its exception text is added, and the next
    // template is still examined.
    try {
      Json document = ParseJson(entry.read(), entry.source);
      const TemplateCheckResult check = CheckTemplate(document, entry.source);
      for (const std::string& unknown : check.unknownFields) problems.push_back(fmt::format("{}: {}", entry.source, unknown));
      for (const TemplateAssetReference& asset : check.assets) {
        if (Holds(entries, asset)) continue;
        const std::string name = asset.sprite.empty() ? asset.asset : asset.asset + "/" + asset.sprite;
        problems.push_back(fmt::format("{}: {} names the asset {}, which the bundle does not hold", entry.source,
                                       asset.where, name));
      }
    } catch (const Exception& e) {
      problems.push_back(e.Message());
    }
  }
  return problems;
}

}  // namespace

std::vector<AssetKind> AssetKindsFor(const ClassInfo& fieldClass) {
  // IsA is asked of the asset's class, not of the field's: would a Sprite fit a field of this
  // class? A field declared as a base class is therefore served too. The first line that fits
  // wins, so the order of the lines matters for a base shared by several of these classes.
  if (ClassOf<Sprite>().IsA(fieldClass)) return {AssetKind::SpriteAtlas};
  if (ClassOf<Texture2D>().IsA(fieldClass)) return {AssetKind::Texture, AssetKind::SpriteAtlas};
  if (ClassOf<Font>().IsA(fieldClass)) return {AssetKind::Font};
  if (ClassOf<Material>().IsA(fieldClass)) return {AssetKind::Material};
  if (ClassOf<Shader>().IsA(fieldClass)) return {AssetKind::Shader};
  if (ClassOf<TextAsset>().IsA(fieldClass)) return {AssetKind::Text};
  if (ClassOf<AudioClip>().IsA(fieldClass)) return {AssetKind::AudioClip};
  if (ClassOf<VideoClip>().IsA(fieldClass)) return {AssetKind::VideoClip};
  if (ClassOf<SkeletonData>().IsA(fieldClass)) return {AssetKind::SkeletonData};
  if (ClassOf<Template>().IsA(fieldClass)) return {AssetKind::Template};
  if (ClassOf<Mesh>().IsA(fieldClass)) return {AssetKind::Mesh};
  return {};
}

std::vector<std::string> CheckBundleTemplates(const BundleFile& bundle, std::string_view bundleName) {
  std::vector<BundleEntry> entries;
  for (const BundleAssetEntry& asset : bundle.index().assets) {
    const std::vector<std::uint8_t>* bytes = bundle.Find(asset.file);
    entries.push_back({asset.name, asset.kind, fmt::format("{}:{}", bundleName, asset.file),
                       [bytes] { return std::string(TextOf(*bytes)); }});
  }
  return Check(entries);
}

std::vector<std::string> CheckBundleTemplates(const BundlePlan& plan) {
  std::vector<BundleEntry> entries;
  for (const PackedAsset& asset : plan.assets) {
    const std::string file = asset.source.string();
    entries.push_back({asset.name, asset.kind, file, [file] { return ReadWholeFile(file); }});
  }
  return Check(entries);
}

namespace detail {

Template::AssetResolver TemplateAssetResolver(AssetLookup lookup) {
  return [lookup = std::move(lookup)](const TemplateAssetReference& asset) -> Object* {
    for (AssetKind kind : AssetKindsFor(*asset.cls)) {
      Object* found = lookup(asset.asset, kind, asset.sprite);
      // Here the test runs the other way from AssetKindsFor: the object really found must be of
      // the field's class or derived from it. If it is not, the next kind is tried, so a texture
      // field can still get an atlas's picture.
      if (found != nullptr && ClassifyObject(*found).cls->IsA(*asset.cls)) return found;
    }
    return nullptr;
  };
}

}  // namespace detail
}  // namespace kova::platform
