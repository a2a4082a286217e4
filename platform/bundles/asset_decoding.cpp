/*
 * Turns the bytes of one index entry into engine objects, choosing the parser by the entry's kind.
 * Templates and materials may name other assets, which they get through the caller's sameBundle
 * lookup; that may in turn decode further entries. Failures leave as exceptions whose text starts
 * with the bundle path and the file. The atlas and material helpers resolve and check what they
 * depend on before creating their own objects, so a failure there leaves none of these half made.
 */
#include "platform/bundles/asset_decoding.h"

#include <fmt/format.h>

#include "platform/bundles/audio_clip.h"
#include "platform/media/video_clip.h"
#include "platform/model2d/skeleton_data.h"
#include "platform/bundles/font.h"
#include "platform/bundles/mesh_data.h"
#include "platform/render/mesh.h"
#include "platform/ui/text/freetype_font.h"
#include "platform/bundles/image_decoder.h"
#include "platform/bundles/image_texture.h"
#include "platform/bundles/material_data.h"
#include "platform/bundles/shader_data.h"
#include "platform/bundles/sprite_atlas_data.h"
#include "platform/bundles/template_assets.h"
#include "platform/console.h"
#include "platform/core/exception.h"
#include "platform/engine/template.h"
#include "platform/engine/text_asset.h"
#include "platform/render/material.h"
#include "platform/render/sprite.h"
#include "platform/render/texture.h"

namespace kova::platform::detail {
namespace {

// A view, not a copy: it is valid only while the bundle's bytes stay in place.
std::string_view TextOf(const std::vector<std::uint8_t>& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Gives the texture first and the sprites after it. AssetBundle relies on this order: object 0
// answers to the entry's name, the later ones to their own names.
std::vector<Object*> MakeAtlas(const BundleFile& bundle, const BundleAssetEntry& entry, std::string_view bundlePath,
                               const std::string& source) {
  const SpriteAtlasData atlas = SpriteAtlasData::Parse(TextOf(*bundle.Find(entry.file)), source);
  // The picture lies beside the descriptor in the archive, as the packer puts it.
  const auto slash = entry.file.rfind('/');
  const std::string picture = (slash == std::string::npos ? "" : entry.file.substr(0, slash + 1)) + atlas.texture;
  const std::vector<std::uint8_t>* bytes = bundle.Find(picture);
  if (bytes == nullptr) throw DecodingException(fmt::format("{}: the archive holds no picture {}", source, picture));
  const DecodedImage image = DecodeImage(*bytes, fmt::format("{}:{}", bundlePath, picture));
  atlas.CheckFits(image.width, image.height, source);
  // Everything that can fail has been checked: from here on objects are made.
  Texture2D* texture = MakeTexture(image, entry.name);
  std::vector<Object*> made{texture};
  for (const SpriteRect& s : atlas.sprites) {
    // The descriptor measures y from the top of the picture, the sprite from the bottom. With a
    // picture 256 high, a rectangle at y 10 and 40 high starts at 256 - 10 - 40 = 206.
    const Rect fromBottom{s.rect.x, static_cast<float>(image.height) - s.rect.y - s.rect.height, s.rect.width,
                          s.rect.height};
    // All sprites share the one texture, and each carries its own name, by which lookups find it.
    made.push_back(Object::Create<Sprite>(texture, fromBottom, s.pivot, atlas.pixelsPerUnit, s.border, s.name));
  }
  return made;
}

Object* MakeMaterial(const MaterialData& data, const std::string& name, const std::string& source,
                     const AssetLookup& sameBundle) {
  // The bundle's own shader wins over one of the same name known to the engine. The cast holds
  // because the lookup is limited to shader entries, which decode to Shader objects.
  Shader* shader = static_cast<Shader*>(sameBundle(data.shader, AssetKind::Shader, {}));
  if (shader == nullptr) shader = Shader::Find(data.shader);
  // Textures are collected before the material exists, so that a missing one raises without
  // leaving a material behind.
  std::vector<std::pair<std::string, Texture*>> textures;
  for (const MaterialValue& value : data.values) {
    if (value.kind != MaterialValue::Kind::Texture) continue;
    Object* texture = sameBundle(value.texture, AssetKind::Texture, {});
    // An atlas can stand in for a plain texture: with no sprite named, the lookup gives the
    // entry's first object, which is the atlas's texture.
    if (texture == nullptr) texture = sameBundle(value.texture, AssetKind::SpriteAtlas, {});
    if (texture == nullptr) {
      throw FormatException(fmt::format("{}: property {} names the texture {}, which the bundle does not hold", source,
                                        value.name, value.texture));
    }
    textures.emplace_back(value.name, static_cast<Texture*>(texture));
  }
  // A shader of a bundle not loaded yet is no damage of this one: the material goes without.
  if (shader == nullptr) Console::Warning(fmt::format("{}: the shader {} is not known", source, data.shader));
  auto* material = Object::Create<Material>(shader);
  material->SetName(name);
  // A negative queue means the descriptor sets none, and the material keeps the one it was created
  // with.
  if (data.renderQueue >= 0) material->SetRenderQueue(data.renderQueue);
  for (const std::string& keyword : data.keywords) material->EnableKeyword(keyword);
  for (const MaterialValue& value : data.values) {
    // A float is held in the x component of the same value that a vector uses whole. Texture
    // values match neither test and are set from the collected list below.
    if (value.kind == MaterialValue::Kind::Float) material->SetFloat(value.name, value.value.x);
    if (value.kind == MaterialValue::Kind::Vector) material->SetVector(value.name, value.value);
  }
  for (const auto& [property, texture] : textures) material->SetTexture(property, texture);
  return material;
}

}  // namespace

std::vector<Object*> DecodeAsset(const BundleFile& bundle, const BundleAssetEntry& entry, std::string_view bundlePath,
                                 const AssetLookup& sameBundle) {
  // The index entry guarantees the file, so the result is dereferenced directly; only an atlas's
  // picture needs a test of its own.
  const std::vector<std::uint8_t>& bytes = *bundle.Find(entry.file);
  const std::string source = fmt::format("{}:{}", bundlePath, entry.file);
  switch (entry.kind) {
    case AssetKind::Template: {
      // The resolver is built on sameBundle, so an asset the template names is looked up in this
      // bundle and may be decoded while the template is still being parsed.
      Template* made = Template::Parse(TextOf(bytes), source, TemplateAssetResolver(sameBundle));
      // The index name replaces whatever name the template's JSON carries, so that the object is
      // called what callers ask for.
      made->SetName(entry.name);
      return {made};
    }
    case AssetKind::Texture:
      return {MakeTexture(DecodeImage(bytes, source), entry.name)};
    case AssetKind::SpriteAtlas:
      return MakeAtlas(bundle, entry, bundlePath, source);
    case AssetKind::Text:
      // The bytes go in unparsed, so this kind has no format that could be refused.
      return {Object::Create<TextAsset>(entry.name, bytes)};
    case AssetKind::Material:
      return {MakeMaterial(MaterialData::Parse(TextOf(bytes), source), entry.name, source, sameBundle)};
    case AssetKind::Shader: {
      ShaderData data = ShaderData::Parse(TextOf(bytes), source);
      // The index names a shader by its shader name, which is the object's name as well.
      return {Object::Create<Shader>(std::move(data.name), std::move(data.properties), data.renderQueue)};
    }
    case AssetKind::Font:
      // The bytes are probed first, because a descriptor is text and a font file is not. The
      // descriptor's metrics go into a shared, constant object handed to the font.
      if (LooksLikeFontFile(bytes)) return {LoadFontFile(entry.name, bytes, source)};
      return {Object::Create<Font>(entry.name, std::make_shared<const FontDescriptorMetrics>(FontData::Parse(TextOf(bytes), source)))};
    case AssetKind::Mesh:
      return {static_cast<Object*>(MeshData::Parse(TextOf(bytes), source).Make(entry.name))};
    case AssetKind::AudioClip:
      // The clip is made from its name and the parsed length alone; no sound samples are decoded
      // here.
      return {Object::Create<AudioClip>(entry.name, AudioClip::ParseLength(TextOf(bytes), source))};
    case AssetKind::VideoClip: {
      const VideoClip::Descriptor clip = VideoClip::Parse(TextOf(bytes), source);
      // As with audio, only the descriptor's figures are used: the frame rate and the frame count,
      // no pictures.
      return {Object::Create<VideoClip>(entry.name, clip.frameRate, clip.frameCount)};
    }
    case AssetKind::SkeletonData:
      return {Object::Create<SkeletonData>(entry.name, SkeletonData::Parse(TextOf(bytes), source))};
  }
  // Every case above returns, so this is reached only by a kind value outside those listed.
  throw FormatException(fmt::format("{}: an asset of no known kind", source));
}

}  // namespace kova::platform::detail
