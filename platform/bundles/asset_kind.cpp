/*
 * Translates asset kinds to index names and back through one table, so a name that is written also
 * reads back.
 */
#include "platform/bundles/asset_kind.h"

#include <array>
#include <utility>

namespace kova::platform {
namespace {

constexpr std::array<std::pair<AssetKind, std::string_view>, 11> kNames{{
    {AssetKind::Template, "template"},
    {AssetKind::Texture, "texture"},
    {AssetKind::SpriteAtlas, "atlas"},
    {AssetKind::Text, "text"},
    {AssetKind::Material, "material"},
    {AssetKind::Shader, "shader"},
    {AssetKind::Font, "font"},
    {AssetKind::AudioClip, "audio"},
    {AssetKind::VideoClip, "video"},
    {AssetKind::SkeletonData, "skeleton"},
    {AssetKind::Mesh, "mesh"},
}};

}  // namespace

std::string_view AssetKindName(AssetKind kind) {
  for (const auto& [k, name] : kNames) {
    // The same row serves both directions; a kind without a row comes out as "?", which
    // ParseAssetKind rejects.
    if (k == kind) return name;
  }
  return "?";
}

std::optional<AssetKind> ParseAssetKind(std::string_view name) {
  for (const auto& [kind, text] : kNames) {
    if (text == name) return kind;
  }
  return std::nullopt;
}

}  // namespace kova::platform
