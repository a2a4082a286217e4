/*
 * Builds a sprite's mesh in the shape chosen by type_ and maps screen points back to sprite pixels
 * for alpha hit tests. Both directions take their geometry from DrawingRect and LocalBorders, so a
 * change to how the sprite is laid out must keep OnPopulateMesh and LocalToUV in agreement. Sizes
 * in sprite pixels become local units through pixelsPerUnit, which also feeds the layout sizes.
 * Setters ignore an unchanged value and otherwise mark the graphic dirty, leaving the work to the
 * base class.
 */
#include "platform/ui/graphics/image.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/console.h"
#include "platform/render/sprite.h"
#include "platform/render/texture.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphics/image_mesh.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/rect_transform_utility.h"

namespace kova::platform {
namespace {

// Stands in for both the sprite's value and the canvas's reference, so with neither present the
// ratio is 1.
constexpr float kDefaultPixelsPerUnit = 100;

// A local offset along one axis of a sliced image, as sprite pixels from the sprite's edge:
// the borders keep their pixels, the middle stretches.
float SlicedPixels(float offset, float length, float borderMin, float borderMax, float pixelsMin, float pixelsMax,
                   float spriteLength) {
  // Take length 200, local borders of 10, pixel borders of 20 and a sprite 100 pixels long. Offset
  // 5 lies in the first border and gives 10, offset 195 gives 100 - 5 / 10 * 20 = 90, and offset
  // 100 is halfway through the middle and gives 20 + 0.5 * 60 = 50.
  if (offset < borderMin) return borderMin > 0 ? offset / borderMin * pixelsMin : 0;
  if (offset > length - borderMax) {
    return borderMax > 0 ? spriteLength - (length - offset) / borderMax * pixelsMax : spriteLength;
  }
  const float middle = length - borderMin - borderMax;
  // The borders can take up the whole length; the share is then 0 instead of a division by zero.
  const float share = middle > 0 ? (offset - borderMin) / middle : 0;
  return pixelsMin + share * (spriteLength - pixelsMin - pixelsMax);
}

}  // namespace

Sprite* Image::sprite() const { return sprite_.Get(); }

void Image::SetSprite(Sprite* sprite) {
  if (sprite_.Get() == sprite) return;
  sprite_ = sprite;
  // Marks layout and material as well as vertices, because the sprite also decides the preferred
  // size and the main texture.
  SetAllDirty();
}

Sprite* Image::overrideSprite() const { return overrideSprite_.Get(); }

// Null removes the override, and activeSprite() falls back to the sprite set with SetSprite.
void Image::SetOverrideSprite(Sprite* sprite) {
  if (overrideSprite_.Get() == sprite) return;
  overrideSprite_ = sprite;
  SetAllDirty();
}

Sprite* Image::activeSprite() const {
  Sprite* override = overrideSprite_.Get();
  return override != nullptr ? override : sprite_.Get();
}

void Image::SetType(Type type) {
  if (type == type_) return;
  type_ = type;
  SetVerticesDirty();
}

void Image::SetPreserveAspect(bool preserve) {
  if (preserve == preserveAspect_) return;
  preserveAspect_ = preserve;
  SetVerticesDirty();
}

void Image::SetFillCenter(bool fill) {
  if (fill == fillCenter_) return;
  fillCenter_ = fill;
  SetVerticesDirty();
}

void Image::SetFillMethod(FillMethod method) {
  if (method == fillMethod_) return;
  fillMethod_ = method;
  // An origin has meaning only within its method: 3 is a corner for Radial90 but nothing for
  // Horizontal. Callers therefore set the method first and the origin after it.
  fillOrigin_ = 0;
  SetVerticesDirty();
}

void Image::SetFillOrigin(int origin) {
  if (origin == fillOrigin_) return;
  fillOrigin_ = origin;
  SetVerticesDirty();
}

void Image::SetFillClockwise(bool clockwise) {
  if (clockwise == fillClockwise_) return;
  fillClockwise_ = clockwise;
  SetVerticesDirty();
}

void Image::SetFillAmount(float amount) {
  // Checked before the clamp, which would let a NaN through; as NaN equals nothing, the comparison
  // below would not stop it either.
  if (std::isnan(amount)) return;
  amount = std::clamp(amount, 0.0f, 1.0f);
  if (amount == fillAmount_) return;
  fillAmount_ = amount;
  SetVerticesDirty();
}

// True only with an active sprite, which lets OnPopulateMesh read sprite->innerUV() without a null
// check of its own. Borders are x left, y bottom, z right, w top.
bool Image::hasBorder() const {
  const Sprite* sprite = activeSprite();
  if (sprite == nullptr) return false;
  const Vector4& b = sprite->border();
  return b.x != 0 || b.y != 0 || b.z != 0 || b.w != 0;
}

float Image::pixelsPerUnit() const {
  const Sprite* sprite = activeSprite();
  const float spritePixels = sprite != nullptr ? sprite->pixelsPerUnit() : kDefaultPixelsPerUnit;
  const Canvas* c = canvas();
  const float reference = c != nullptr ? c->referencePixelsPerUnit() : kDefaultPixelsPerUnit;
  // A sprite of 200 pixels per unit on a canvas with reference 100 gives 2, so 64 sprite pixels
  // cover 32 local units.
  return spritePixels / reference;
}

Texture* Image::mainTexture() const {
  const Sprite* sprite = activeSprite();
  Texture* texture = sprite != nullptr ? sprite->texture() : nullptr;
  return texture != nullptr ? texture : Texture2D::whiteTexture();
}

void Image::SetNativeSize() {
  const Sprite* sprite = activeSprite();
  RectTransform* rect = rectTransform();
  if (sprite == nullptr || rect == nullptr) return;
  const float ppu = pixelsPerUnit();
  // The anchors are brought together first, so that the size delta alone gives the size. A sprite
  // of 128 by 64 pixels at a ratio of 2 becomes 64 by 32.
  rect->SetAnchorMax(rect->anchorMin());
  rect->SetSizeDelta(sprite->rect().size() / ppu);
  SetAllDirty();
}

// Tests run from cheap to costly, and the texture is read only for a threshold above 0 and up to
// 1. With no texture or rect to test against, the point counts as hit; a point that cannot be
// projected onto the rect, or lies outside the drawn part, is a miss.
bool Image::IsRaycastLocationValid(const Vector2& screenPoint, Camera* eventCamera) {
  if (alphaHitTestMinimumThreshold_ <= 0) return true;
  if (alphaHitTestMinimumThreshold_ > 1) return false;
  const Sprite* sprite = activeSprite();
  const Texture2D* texture = sprite != nullptr ? sprite->texture() : nullptr;
  const RectTransform* rect = rectTransform();
  if (texture == nullptr || rect == nullptr) return true;
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*rect, screenPoint, eventCamera, local)) return false;
  Vector2 uv;
  if (!LocalToUV(local, uv)) return false;
  try {
    return texture->GetPixelBilinear(uv.x, uv.y).a >= alphaHitTestMinimumThreshold_;
  } catch (const Exception& e) {
    Console::Error(fmt::format("Image '{}': the alpha hit test needs a readable texture ({}); the image counts as hit",
                               name(), e.Message()));
    return true;
  }
}

float Image::preferredWidth() const {
  const Sprite* sprite = activeSprite();
  if (sprite == nullptr) return 0;
  const bool sliced = type_ == Type::Sliced || type_ == Type::Tiled;
  // A sliced image asks only for room for its borders, as its middle can shrink to nothing:
  // borders of 12 and 8 pixels at a ratio of 2 give 10.
  return (sliced ? sprite->border().x + sprite->border().z : sprite->rect().width) / pixelsPerUnit();
}

float Image::preferredHeight() const {
  const Sprite* sprite = activeSprite();
  if (sprite == nullptr) return 0;
  const bool sliced = type_ == Type::Sliced || type_ == Type::Tiled;
  return (sliced ? sprite->border().y + sprite->border().w : sprite->rect().height) / pixelsPerUnit();
}

void Image::OnPopulateMesh(VertexHelper& vh) {
  vh.Clear();
  const Sprite* sprite = activeSprite();
  const Color32 c = Color32::FromColor(color());
  // Without a sprite the full UV range is used, matching the white texture from mainTexture(), so
  // the image shows as a plain coloured rect.
  const Vector4 outer = sprite != nullptr ? sprite->outerUV() : Vector4{0, 0, 1, 1};
  switch (type_) {
    case Type::Simple:
      detail::AddQuad(vh, DrawingRect(), outer, c);
      return;
    case Type::Sliced:
    case Type::Tiled: {
      const Rect rect = GetPixelAdjustedRect();
      // With no borders there is nothing to slice, and one quad covers the whole rect.
      // preserveAspect_ has no effect on either path of this case.
      if (!hasBorder()) {
        detail::AddQuad(vh, rect, outer, c);
        return;
      }
      detail::AddSliced(vh, rect, LocalBorders(rect), outer, sprite->innerUV(), fillCenter_, c);
      return;
    }
    case Type::Filled:
      detail::AddFilled(vh, DrawingRect(), outer, static_cast<int>(fillMethod_), fillOrigin_, fillClockwise_, fillAmount_,
                        c);
      return;
  }
}

Rect Image::DrawingRect() const {
  Rect rect = GetPixelAdjustedRect();
  const Sprite* sprite = activeSprite();
  // The height checks also guard the two divisions below.
  if (!preserveAspect_ || sprite == nullptr || sprite->rect().height <= 0 || rect.height <= 0) return rect;
  const float spriteRatio = sprite->rect().width / sprite->rect().height;
  const RectTransform* rt = rectTransform();
  const Vector2 pivot = rt != nullptr ? rt->pivot() : Vector2{0.5f, 0.5f};
  // The sprite is proportionally wider than the rect, so the width stays and the height shrinks;
  // otherwise the reverse. A 50 by 50 sprite in a 200 by 100 rect is drawn 100 wide, and with
  // pivot.x 0.5 the left edge moves in by 50.
  if (spriteRatio > rect.width / rect.height) {
    const float height = rect.width / spriteRatio;
    rect.y += (rect.height - height) * pivot.y;
    rect.height = height;
  } else {
    const float width = rect.height * spriteRatio;
    rect.x += (rect.width - width) * pivot.x;
    rect.width = width;
  }
  return rect;
}

Vector4 Image::LocalBorders(const Rect& rect) const {
  const Sprite* sprite = activeSprite();
  if (sprite == nullptr) return {};
  const float ppu = pixelsPerUnit();
  Vector4 b = {sprite->border().x / ppu, sprite->border().y / ppu, sprite->border().z / ppu, sprite->border().w / ppu};
  // Both borders of an axis shrink by the same factor, so they just meet: 30 and 30 in a width of
  // 40 are scaled by 2/3 to 20 and 20. Each axis is handled on its own, so corners may change
  // proportion.
  if (b.x + b.z > rect.width && b.x + b.z > 0) {
    const float shrink = rect.width / (b.x + b.z);
    b.x *= shrink;
    b.z *= shrink;
  }
  if (b.y + b.w > rect.height && b.y + b.w > 0) {
    const float shrink = rect.height / (b.y + b.w);
    b.y *= shrink;
    b.w *= shrink;
  }
  return b;
}

// The caller must have checked that there is an active sprite with a texture; both are used here
// without a test.
bool Image::LocalToUV(const Vector2& local, Vector2& uv) const {
  const Sprite* sprite = activeSprite();
  const Texture2D* texture = sprite->texture();
  const bool sliced = (type_ == Type::Sliced || type_ == Type::Tiled) && hasBorder();
  // Has to be the same choice of rect as in OnPopulateMesh, or hits would drift from the drawn
  // pixels.
  const Rect drawn = sliced ? GetPixelAdjustedRect() : DrawingRect();
  if (!drawn.Contains(local) || drawn.width <= 0 || drawn.height <= 0) return false;
  const Rect& pixels = sprite->rect();
  Vector2 offset;  // sprite pixels from the sprite rect's bottom-left
  if (sliced) {
    const Vector4 b = LocalBorders(drawn);
    const Vector4& border = sprite->border();
    offset = {SlicedPixels(local.x - drawn.x, drawn.width, b.x, b.z, border.x, border.z, pixels.width),
              SlicedPixels(local.y - drawn.y, drawn.height, b.y, b.w, border.y, border.w, pixels.height)};
  } else {
    offset = {(local.x - drawn.x) / drawn.width * pixels.width, (local.y - drawn.y) / drawn.height * pixels.height};
  }
  // The sprite may be only a part of its texture, so its own position is added before dividing by
  // the texture size. For a sprite at x 64, 32 wide, in a texture 256 wide, the middle is (64 +
  // 16) / 256 = 0.3125.
  uv = {(pixels.x + offset.x) / static_cast<float>(texture->width()),
        (pixels.y + offset.y) / static_cast<float>(texture->height())};
  return true;
}

}  // namespace kova::platform
