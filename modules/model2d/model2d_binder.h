// Binds the character-model classes the scripts reach: the settings reader ModelSettingJson.
#pragma once

struct lua_State;

namespace kova {

void BindModel2D(lua_State* L);

}  // namespace kova
