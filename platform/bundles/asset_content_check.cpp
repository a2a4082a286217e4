#include "platform/bundles/asset_content_check.h"

#include <fmt/format.h>

#include <span>

#include "platform/files.h"
#include "platform/bundles/audio_clip.h"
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
      const std::filesystem::path picture = file.parent_path() / atlas.texture;
      const std::string pixels = ReadWholeFile(picture.string());
      const DecodedImage image =
          DecodeImage(std::span(reinterpret_cast<const std::uint8_t*>(pixels.data()), pixels.size()), picture.string());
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
      if (LooksLikeFontFile(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()))) {
        CheckFontFile(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), source);
      } else {
        FontData::Parse(bytes, source);
      }
      break;
    case AssetKind::Mesh:
      MeshData::Parse(bytes, source);
      break;
    case AssetKind::AudioClip:
      AudioClip::ParseLength(bytes, source);
      break;
    case AssetKind::Text:
      break;
  }
}

}  // namespace kova::platform::detail
