// The custom UI graphics' bindings (BindGraphics): CPolygonGraphic's shape, corner factors and
// texture; CEffect's sorting, re-sorting and clipping steps.
#pragma once

#include <lua.hpp>

namespace kova {

void BindGraphics(lua_State* L);

}  // namespace kova
