// Binds the grid path finder AStar (static operations and its onlyCheck4 switch).
#pragma once

struct lua_State;

namespace kova {

void BindAStar(lua_State* L);

}  // namespace kova
