// The kinds of asset a bundle holds, and their names in a bundle's index ("template",
// "texture", ...). Pure: any thread.
#pragma once

#include <optional>
#include <string_view>

namespace kova::platform {

enum class AssetKind {
  Template,     // a scene-object template (the JSON form of platform/engine/template.h)
  Texture,      // a PNG or JPEG picture
  SpriteAtlas,  // a picture and named sprite rectangles on it
  Text,         // bytes kept as they are: scripts, JSON and any other file
  Material,     // a shader name and named properties
  Shader,       // a reference to a shader by name
  Font,         // metrics for the text generator
  AudioClip,    // a reference to a sound with its length
  Mesh,         // vertices, texture coordinates, colours and triangles
  VideoClip,    // a video's frame rate and frame count
  SkeletonData, // a 2D skeleton's animations and skins
};

// "template", "texture", "atlas", "text", "material", "shader", "font", "audio", "mesh", "video", "skeleton".
std::string_view AssetKindName(AssetKind kind);
// The kind of one of those names (exact); none for any other text.
std::optional<AssetKind> ParseAssetKind(std::string_view name);

}  // namespace kova::platform
