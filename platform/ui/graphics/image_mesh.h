// Inside the UI layer: the meshes of the image graphic's types, in local space, from the rect
// drawn in, the texture coordinates it maps to and the vertex colour.
#pragma once

#include "platform/math.h"
#include "platform/ui/graphics/vertex_helper.h"

namespace kova::platform::detail {

// uv as (uMin, vMin, uMax, vMax).
void AddQuad(VertexHelper& vh, const Rect& rect, const Vector4& uv, const Color32& color);
// `borders` (left, bottom, right, top) in local units; `inner` the texture coordinates inside
// the sprite's borders.
void AddSliced(VertexHelper& vh, const Rect& rect, const Vector4& borders, const Vector4& outer, const Vector4& inner,
               bool fillCenter, const Color32& color);
// Method and origin numbered as Image::FillMethod and Image::fillOrigin; `amount` in [0, 1].
void AddFilled(VertexHelper& vh, const Rect& rect, const Vector4& uv, int method, int origin, bool clockwise,
               float amount, const Color32& color);

}  // namespace kova::platform::detail
