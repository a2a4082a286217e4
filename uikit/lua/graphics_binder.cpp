/*
 * Registers the two custom graphics with a Lua state, both on top of MaskableGraphic, so scripts
 * can shape polygons and control effect sorting and clipping.
 */
#include "uikit/lua/graphics_binder.h"

#include <vector>

#include "platform/lua.h"
#include "uikit/graphics/c_effect.h"
#include "uikit/graphics/c_polygon_graphic.h"

namespace kova {

namespace lua = platform::lua;

void BindGraphics(lua_State* L) {
  using Distances = const std::vector<float>&;
  // DrawPolygon is overloaded, so a bare member pointer would be ambiguous and each cast selects
  // one signature. The three differ in argument count: DrawPolygon(6) fits the first, a call with
  // 6 and a distance list the second, and one more number the third. A changed C++ signature makes
  // its cast fail to compile.
  lua::Class<CPolygonGraphic, platform::MaskableGraphic>(L, "CPolygonGraphic")
      .Property("texture", &CPolygonGraphic::texture, &CPolygonGraphic::SetTexture)
      .Method("DrawPolygon", static_cast<void (CPolygonGraphic::*)(std::int32_t)>(&CPolygonGraphic::DrawPolygon))
      .Method("DrawPolygon",
              static_cast<void (CPolygonGraphic::*)(std::int32_t, Distances)>(&CPolygonGraphic::DrawPolygon))
      .Method("DrawPolygon",
              static_cast<void (CPolygonGraphic::*)(std::int32_t, Distances, float)>(&CPolygonGraphic::DrawPolygon))
      .Method("SetVerticeDistance", &CPolygonGraphic::SetVerticeDistance)
      .Field("sides", &CPolygonGraphic::sides)
      .Field("radius", &CPolygonGraphic::radius)
      .Field("rotation", &CPolygonGraphic::rotation)
      .Field("fill", &CPolygonGraphic::fill)
      .Field("thickness", &CPolygonGraphic::thickness)
      .Field("VerticesDistances", &CPolygonGraphic::VerticesDistances);
  // sortingOrder is assigned through its setter, while asParticleGraphic is read-only.
  lua::Class<CEffect, platform::MaskableGraphic>(L, "CEffect")
      .Property("sortingOrder", &CEffect::sortingOrder, &CEffect::SetSortingOrder)
      .Property("asParticleGraphic", &CEffect::asParticleGraphic)
      .Method("Show", &CEffect::Show)
      .Method("SetDirty", &CEffect::SetDirty)
      .Method("FindParentMask", &CEffect::FindParentMask)
      .Method("CullMask", &CEffect::CullMask)
      .Method("DoCull", &CEffect::DoCull)
      .Method("CancelCull", &CEffect::CancelCull);
}

}  // namespace kova
