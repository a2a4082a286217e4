/*
 * Turns a sprite's pixel rectangle into shares of its texture's size, which are worked out at each
 * call. The divisions need no zero test, since a texture's sides are at least 1.
 */
#include "platform/render/sprite.h"

#include "platform/render/texture.h"

namespace kova::platform {

// A pixelsPerUnit of zero, below zero or NaN becomes 100, so the stored value is positive.
Sprite::Sprite(Texture2D* texture, const Rect& rect, const Vector2& pivot, float pixelsPerUnit, const Vector4& border,
               std::string name)
    : Object(std::move(name)),
      texture_(texture),
      rect_(rect),
      pivot_(pivot),
      pixelsPerUnit_(pixelsPerUnit > 0 ? pixelsPerUnit : 100),
      border_(border) {}

Texture2D* Sprite::texture() const { return texture_.Get(); }

Vector4 Sprite::outerUV() const {
  const Texture2D* texture = texture_.Get();
  if (texture == nullptr) return {0, 0, 1, 1};
  const float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
  return {rect_.xMin() / w, rect_.yMin() / h, rect_.xMax() / w, rect_.yMax() / h};
}

Vector4 Sprite::innerUV() const {
  const Texture2D* texture = texture_.Get();
  if (texture == nullptr) return {0, 0, 1, 1};
  const float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
  // A rect from x 10 to 50 with borders of 5 left and 10 right, in a texture 100 wide, gives u
  // from 0.15 to 0.4.
  return {(rect_.xMin() + border_.x) / w, (rect_.yMin() + border_.y) / h, (rect_.xMax() - border_.z) / w,
          (rect_.yMax() - border_.w) / h};
}

}  // namespace kova::platform
