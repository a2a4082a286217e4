// The raw image graphic: draws a whole texture (or the part of it that uvRect names) into its
// rect. Main thread. The texture is not kept alive by the image.
#pragma once

#include "platform/ui/graphics/maskable_graphic.h"

namespace kova::platform {

class RawImage : public MaskableGraphic {
 public:
  RawImage() = default;

  Texture* texture() const;
  void SetTexture(Texture* texture);
  // Texture coordinates drawn: x, y the minimum corner; (0, 0, 1, 1) is the whole texture.
  const Rect& uvRect() const { return uvRect_; }
  void SetUVRect(const Rect& uv);

  // The texture, else the white one.
  Texture* mainTexture() const override;
  // The rect takes the size of the part of the texture drawn (its anchors collapse onto
  // anchorMin); nothing without a texture.
  void SetNativeSize() override;

 protected:
  void OnPopulateMesh(VertexHelper& vh) override;

 private:
  Ref<Texture> texture_;
  Rect uvRect_ = {0, 0, 1, 1};
};

}  // namespace kova::platform
