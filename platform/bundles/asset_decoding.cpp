#include "platform/bundles/asset_decoding.h"

#include <fmt/format.h>

#include "platform/bundles/audio_clip.h"
#include "platform/bundles/font.h"
#include "platform/core/exception.h"
#include "platform/engine/template.h"
#include "platform/engine/text_asset.h"

namespace kova::platform::detail {
namespace {

std::string_view TextOf(const std::vector<std::uint8_t>& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace

std::vector<Object*> DecodeAsset(const BundleFile& bundle, const BundleAssetEntry& entry, std::string_view bundlePath) {
  const std::vector<std::uint8_t>& bytes = *bundle.Find(entry.file);
  const std::string source = fmt::format("{}:{}", bundlePath, entry.file);
  switch (entry.kind) {
    case AssetKind::Template: {
      Template* made = Template::Parse(TextOf(bytes), source);
      made->SetName(entry.name);
      return {made};
    }
    case AssetKind::Text:
      return {Object::Create<TextAsset>(entry.name, bytes)};
    case AssetKind::Font:
      return {Object::Create<Font>(entry.name, FontData::Parse(TextOf(bytes), source))};
    case AssetKind::AudioClip:
      return {Object::Create<AudioClip>(entry.name, AudioClip::ParseLength(TextOf(bytes), source))};
    case AssetKind::Texture:
    case AssetKind::SpriteAtlas:
    case AssetKind::Material:
    case AssetKind::Shader:
      break;
  }
  throw NotSupportedException(fmt::format("{}: {} assets cannot be loaded yet", source, AssetKindName(entry.kind)));
}

}  // namespace kova::platform::detail
