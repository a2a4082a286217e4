// Sprites: a rectangle of a texture drawn as an image, with a pivot, nine-slice borders and the
// pixels that make one world unit. Main thread. The sprite does not keep its texture alive.
#pragma once

#include <string>

#include "platform/engine.h"
#include "platform/math.h"

namespace kova::platform {

class Texture2D;

class Sprite : public Object {
 public:
  // `rect` in texture pixels (from the bottom-left); `pivot` as a share of the rect; `border`
  // left, bottom, right, top in pixels.
  Sprite(Texture2D* texture, const Rect& rect, const Vector2& pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100,
         const Vector4& border = {}, std::string name = {});

  // Null once the texture is destroyed.
  Texture2D* texture() const;
  const Rect& rect() const { return rect_; }
  // In pixels from the rect's bottom-left corner.
  Vector2 pivot() const { return {pivot_.x * rect_.width, pivot_.y * rect_.height}; }
  const Vector4& border() const { return border_; }
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  // Texture coordinates (uMin, vMin, uMax, vMax) of the rect, and of the rect inside the borders.
  Vector4 outerUV() const;
  Vector4 innerUV() const;

 private:
  Ref<Texture2D> texture_;
  Rect rect_;
  Vector2 pivot_;
  float pixelsPerUnit_;
  Vector4 border_;
};

}  // namespace kova::platform
