/*
 * Draws a texture as one quad over the pixel-adjusted rect, with uvRect_ as its texture
 * coordinates. The setters ignore an unchanged value and otherwise mark the graphic dirty, so that
 * OnPopulateMesh builds the quad again.
 */
#include "platform/ui/graphics/raw_image.h"

#include "platform/render/texture.h"
#include "platform/ui/graphics/image_mesh.h"
#include "platform/ui/rect_transform.h"

namespace kova::platform {

Texture* RawImage::texture() const { return texture_.Get(); }

void RawImage::SetTexture(Texture* texture) {
  if (texture_.Get() == texture) return;
  texture_ = texture;
  SetVerticesDirty();
  SetMaterialDirty();
}

void RawImage::SetUVRect(const Rect& uv) {
  if (uv == uvRect_) return;
  uvRect_ = uv;
  SetVerticesDirty();
}

Texture* RawImage::mainTexture() const {
  Texture* texture = texture_.Get();
  return texture != nullptr ? texture : Texture2D::whiteTexture();
}

void RawImage::SetNativeSize() {
  const Texture* texture = texture_.Get();
  RectTransform* rect = rectTransform();
  if (texture == nullptr || rect == nullptr) return;
  // With both anchors equal, the size delta is the size itself rather than an addition to the
  // anchored span. A 256 by 128 texture with a uvRect_ 0.5 wide and 1 high gives 128 by 128.
  rect->SetAnchorMax(rect->anchorMin());
  rect->SetSizeDelta({static_cast<float>(texture->width()) * uvRect_.width,
                      static_cast<float>(texture->height()) * uvRect_.height});
  SetAllDirty();
}

void RawImage::OnPopulateMesh(VertexHelper& vh) {
  vh.Clear();
  detail::AddQuad(vh, GetPixelAdjustedRect(), {uvRect_.xMin(), uvRect_.yMin(), uvRect_.xMax(), uvRect_.yMax()},
                  Color32::FromColor(color()));
}

}  // namespace kova::platform
