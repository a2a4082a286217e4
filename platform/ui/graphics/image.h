// The image graphic: draws a sprite (the override sprite while one is set) into its rect,
// simple, nine-sliced by the sprite's borders, or filled to a share horizontally, vertically or
// radially; and tests hits against the sprite's pixels when an alpha threshold is set.
// Main thread. Sprites are not kept alive by the image.
#pragma once

#include "platform/ui/graphics/maskable_graphic.h"
#include "platform/ui/layout/layout_element.h"

namespace kova::platform {

class Sprite;

class Image : public MaskableGraphic, public ILayoutElement {
 public:
  // Tiled draws like Sliced here: the middle stretches instead of repeating.
  enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
  enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };
  // fillOrigin by method. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
  // Radial90 (around a corner): 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right.
  // Radial180 (around an edge's middle): 0 bottom, 1 left, 2 top, 3 right.
  // Radial360 (around the centre, starting towards): 0 bottom, 1 right, 2 top, 3 left.
  // A radial fill starts along the origin side and turns clockwise (or not) as seen on screen.

  Image() = default;

  Sprite* sprite() const;
  void SetSprite(Sprite* sprite);
  Sprite* overrideSprite() const;
  void SetOverrideSprite(Sprite* sprite);
  // The override sprite, else the sprite.
  Sprite* activeSprite() const;

  Type type() const { return type_; }
  void SetType(Type type);
  // Simple and filled images keep the sprite's proportions, shrinking around the pivot.
  bool preserveAspect() const { return preserveAspect_; }
  void SetPreserveAspect(bool preserve);
  // Sliced: draw the middle part too.
  bool fillCenter() const { return fillCenter_; }
  void SetFillCenter(bool fill);
  FillMethod fillMethod() const { return fillMethod_; }
  void SetFillMethod(FillMethod method);
  int fillOrigin() const { return fillOrigin_; }
  void SetFillOrigin(int origin);
  bool fillClockwise() const { return fillClockwise_; }
  void SetFillClockwise(bool clockwise);
  // The share drawn, clamped to [0, 1]; a value that is not a number is ignored.
  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);

  // 0 switches the pixel test off (the whole rect is hit); above 1 nothing is hit; otherwise a
  // point is hit where the sprite's alpha there (bilinear) is at least this. An unreadable
  // texture writes an engine-console error and counts as hit.
  float alphaHitTestMinimumThreshold() const { return alphaHitTestMinimumThreshold_; }
  void SetAlphaHitTestMinimumThreshold(float threshold) { alphaHitTestMinimumThreshold_ = threshold; }

  bool hasBorder() const;
  // Sprite pixels per canvas unit: the sprite's pixels per unit over the canvas's reference.
  float pixelsPerUnit() const;
  // The sprite's texture, else the white one.
  Texture* mainTexture() const override;
  // The rect takes the sprite's size (its anchors collapse onto anchorMin).
  void SetNativeSize() override;
  bool IsRaycastLocationValid(const Vector2& screenPoint, Camera* eventCamera) override;

  // Layout element: the sprite's size in canvas units (a sliced image: its borders only);
  // 0 without a sprite; minimums 0, not flexible.
  void CalculateLayoutInputHorizontal() override {}
  void CalculateLayoutInputVertical() override {}
  float minWidth() const override { return 0; }
  float preferredWidth() const override;
  float flexibleWidth() const override { return -1; }
  float minHeight() const override { return 0; }
  float preferredHeight() const override;
  float flexibleHeight() const override { return -1; }
  int layoutPriority() const override { return 0; }

 protected:
  void OnPopulateMesh(VertexHelper& vh) override;

 private:
  // The rect the sprite is drawn in: the whole rect, or less to keep its proportions.
  Rect DrawingRect() const;
  // Sprite borders in local units, shrunk to fit the rect when they are wider than it.
  Vector4 LocalBorders(const Rect& rect) const;
  // Texture coordinates of a local point; false outside the drawn rect.
  bool LocalToUV(const Vector2& local, Vector2& uv) const;

  Ref<Sprite> sprite_;
  Ref<Sprite> overrideSprite_;
  Type type_ = Type::Simple;
  bool preserveAspect_ = false;
  bool fillCenter_ = true;
  FillMethod fillMethod_ = FillMethod::Radial360;
  int fillOrigin_ = 0;
  bool fillClockwise_ = true;
  float fillAmount_ = 1;
  float alphaHitTestMinimumThreshold_ = 0;
};

}  // namespace kova::platform
