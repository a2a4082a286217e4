/*
 * Checks asset content by running the same parsers and decoders that loading uses and dropping
 * their results; a return without an exception is the pass. One entry point takes a single asset's
 * bytes together with its file path, the other walks the index of a whole bundle and hands most
 * entries to the first. Atlases are the exception, because their picture comes from the disk in
 * one case and from the archive in the other.
 */
#include "platform/bundles/asset_content_check.h"

#include <fmt/format.h>

#include <span>

#include "platform/files.h"
#include "platform/bundles/audio_clip.h"
#include "platform/media/video_clip.h"
#include "platform/model2d/skeleton_data.h"
#include "platform/bundles/font.h"
#include "platform/bundles/mesh_data.h"
#include "platform/ui/text/freetype_font.h"
#include "platform/bundles/image_decoder.h"
#include "platform/bundles/material_data.h"
#include "platform/bundles/shader_data.h"
#include "platform/bundles/sprite_atlas_data.h"
#include "platform/core/exception.h"
#include "platform/json.h"

namespace kova::platform::detail {

void CheckAssetContent(AssetKind kind, const std::string& bytes, const std::filesystem::path& file) {
  const std::string source = file.string();
  switch (kind) {
    case AssetKind::Template: {
      const Json document = ParseJson(bytes, source);
      // The order matters: the member is looked up only once the document is known to be an object
      // that has it.
      if (!document.is_object() || !document.contains("name") || !document["name"].is_string()) {
        throw FormatException(fmt::format("{}: a template is a JSON object with a \"name\"", source));
      }
      break;
    }
    case AssetKind::Texture:
      DecodeImage(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), source);
      break;
    case AssetKind::SpriteAtlas: {
      const auto atlas = SpriteAtlasData::Parse(bytes, source);
      // The texture name is relative to the descriptor's folder: art/ui.json naming ui.png reads
      // art/ui.png.
      const std::filesystem::path picture = file.parent_path() / atlas.texture;
      const std::string pixels = ReadWholeFile(picture.string());
      const DecodedImage image =
          DecodeImage(std::span(reinterpret_cast<const std::uint8_t*>(pixels.data()), pixels.size()), picture.string());
      // The sprites are checked against the size of the picture as decoded, so the picture has to
      // be read in full first.
      atlas.CheckFits(image.width, image.height, source);
      break;
    }
    case AssetKind::Material:
      MaterialData::Parse(bytes, source);
      break;
    case AssetKind::Shader:
      ShaderData::Parse(bytes, source);
      break;
    case AssetKind::Font:
      // A font asset is either a real font file or a text descriptor, and its bytes decide which,
      // not its file name. Decoding makes the same choice, so the two must stay in step.
      if (LooksLikeFontFile(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()))) {
        CheckFontFile(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), source);
      } else {
        FontData::Parse(bytes, source);
      }
      break;
    case AssetKind::Mesh:
      MeshData::Parse(bytes, source);
      break;
    case AssetKind::VideoClip:
      VideoClip::Parse(bytes, source);
      break;
    case AssetKind::SkeletonData:
      SkeletonData::Parse(bytes, source);
      break;
    case AssetKind::AudioClip:
      AudioClip::ParseLength(bytes, source);
      break;
    // Any bytes make a valid text asset, even none.
    case AssetKind::Text:
      break;
  }
}

void CheckBundleAssets(const BundleFile& bundle, const std::string& source) {
  const auto text = [](const std::vector<std::uint8_t>& bytes) {
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  };
  for (const BundleAssetEntry& asset : bundle.index().assets) {
    const std::string where = fmt::format("{}:{}", source, asset.file);
    // Dereferenced without a test: a bundle that lacks a file its index lists is refused when it
    // is read, so the entry is there.
    const std::string bytes = text(*bundle.Find(asset.file));
    // For the other kinds `where` only labels errors. For an atlas CheckAssetContent would take it
    // as a real path and look for the picture on disk.
    if (asset.kind != AssetKind::SpriteAtlas) {
      CheckAssetContent(asset.kind, bytes, where);
      continue;
    }
    const auto atlas = SpriteAtlasData::Parse(bytes, where);
    const std::size_t slash = asset.file.rfind('/');
    // Keeps the folder with its slash: for ui/icons.json and icons.png, slash is 2 and the entry
    // is ui/icons.png. Without a slash the texture name is the entry.
    const std::string entry = slash == std::string::npos ? atlas.texture : asset.file.substr(0, slash + 1) + atlas.texture;
    const auto* picture = bundle.Find(entry);
    // The picture is named by the atlas rather than taken from the index, so it can be absent and
    // needs its own test.
    if (picture == nullptr) throw FormatException(fmt::format("{}: the bundle holds no picture {}", where, entry));
    const DecodedImage image = DecodeImage(*picture, fmt::format("{}:{}", source, entry));
    atlas.CheckFits(image.width, image.height, where);
  }
}

}  // namespace kova::platform::detail
