/*
 * Reads an atlas descriptor into its picture's file name and a list of named rectangles. The
 * checks come in two steps: Parse judges what the JSON alone can show, and CheckFits compares the
 * rectangles with the picture once its size is known. Parse does not call CheckFits, so that is up
 * to whoever holds the picture.
 */
#include "platform/bundles/sprite_atlas_data.h"

#include <fmt/format.h>

#include <set>

#include "platform/bundles/descriptor_reader.h"
#include "platform/core/exception.h"

namespace kova::platform {

SpriteAtlasData SpriteAtlasData::Parse(std::string_view json, std::string_view source) {
  const detail::DescriptorReader read(json, source);
  const Json& document = read.document();
  SpriteAtlasData atlas;
  atlas.texture = read.Text(document, "texture");
  // The name must stay inside the descriptor's folder, so "img/common.png" fails, and so do the
  // two folder names that have no slash.
  if (atlas.texture.find('/') != std::string::npos || atlas.texture == "." || atlas.texture == "..") {
    read.Fail(fmt::format("\"texture\" {} is not a file name of the descriptor's folder", atlas.texture));
  }
  atlas.pixelsPerUnit = static_cast<float>(read.Number(document, "pixelsPerUnit", 0.001, 100.0));
  const auto sprites = document.find("sprites");
  if (sprites == document.end() || !sprites->is_array()) read.Fail("no \"sprites\" array");
  std::set<std::string> names;
  std::size_t i = 0;
  for (const Json& entry : *sprites) {
    const std::string where = fmt::format("sprites[{}]", i++);
    if (!entry.is_object()) read.Fail(where + " is not an object");
    SpriteRect sprite;
    sprite.name = read.Text(entry, "name");
    // insert keeps its own copy of the name, so moving the sprite into the list later leaves the
    // set intact.
    if (!names.insert(sprite.name).second) read.Fail(fmt::format("two sprites are named {}", sprite.name));
    if (!entry.contains("rect")) read.Fail(where + " has no \"rect\"");
    const auto r = read.Numbers<4>(entry["rect"], where + " \"rect\"");
    if (r[2] <= 0 || r[3] <= 0) read.Fail(where + " \"rect\" has no area");
    sprite.rect = Rect{r[0], r[1], r[2], r[3]};
    if (entry.contains("pivot")) {
      const auto p = read.Numbers<2>(entry["pivot"], where + " \"pivot\"");
      sprite.pivot = Vector2{p[0], p[1]};
    }
    if (entry.contains("border")) {
      const auto b = read.Numbers<4>(entry["border"], where + " \"border\"");
      sprite.border = Vector4{b[0], b[1], b[2], b[3]};
    }
    atlas.sprites.push_back(std::move(sprite));
  }
  return atlas;
}

void SpriteAtlasData::CheckFits(int width, int height, std::string_view source) const {
  for (const SpriteRect& sprite : sprites) {
    const Rect& r = sprite.rect;
    // Touching the far edge is allowed: in a picture 64 wide, x 32 with width 32 ends at 64 and
    // passes, while x 33 ends at 65 and throws.
    if (r.x < 0 || r.y < 0 || r.xMax() > static_cast<float>(width) || r.yMax() > static_cast<float>(height)) {
      throw FormatException(fmt::format("{}: sprite {} leaves the {}x{} picture", source, sprite.name, width, height));
    }
  }
}

}  // namespace kova::platform
