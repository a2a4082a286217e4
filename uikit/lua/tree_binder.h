// The tree's bindings (BindTrees): CTree's data, row class, selection, path selection, handlers,
// jumps, drag steps and authored fields. Its rows are reached through their script instances.
#pragma once

#include <lua.hpp>

namespace kova {

void BindTrees(lua_State* L);

}  // namespace kova
