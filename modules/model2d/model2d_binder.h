// Binds the character-model classes the scripts reach: the settings reader ModelSettingJson,
// the view Model2DGraphic and the runtime model it hands out (LayeredModel).
#pragma once

struct lua_State;

namespace kova {

void BindModel2D(lua_State* L);

}  // namespace kova
