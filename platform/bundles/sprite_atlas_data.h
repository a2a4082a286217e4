// A sprite atlas descriptor: the picture of the atlas and its named sprite rectangles, a JSON
// file beside the picture:
//   { "texture": "common.png", "pixelsPerUnit": 100,
//     "sprites": [ { "name": "button", "rect": [0, 0, 64, 32],
//                    "pivot": [0.5, 0.5], "border": [4, 4, 4, 4] } ] }
// "texture" is a file name in the descriptor's own folder. A rect is [x, y, width, height] in
// pixels from the picture's top-left corner, as picture editors show it; the pivot a share of
// the rect (default its centre); the border [left, bottom, right, top] in pixels (default 0);
// pixels per world unit 100 unless given. The loaded atlas is its picture, a Texture2D named
// after the atlas asset, followed by one Sprite per rectangle, named as the rectangle.
// Pure: any thread (the packer checks descriptors with it).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"

namespace kova::platform {

struct SpriteRect {
  std::string name;
  Rect rect;
  Vector2 pivot{0.5f, 0.5f};
  Vector4 border;
};

struct SpriteAtlasData {
  std::string texture;
  float pixelsPerUnit = 100;
  std::vector<SpriteRect> sprites;

  // FormatException naming `source` and the member at fault: no "texture" file name (one
  // without "/"), a sprite without a name, a rect that is not four numbers with a positive
  // size, or two sprites of one name.
  static SpriteAtlasData Parse(std::string_view json, std::string_view source);
  // FormatException naming `source` when a rect leaves a picture of that size.
  void CheckFits(int width, int height, std::string_view source) const;
};

}  // namespace kova::platform
