// The sprite-glyph label's bindings (BindImageLabels): CImageLabel's font, text, spacing,
// alignment and relayout, and CImageLabel.AlignType.
#pragma once

#include <lua.hpp>

namespace kova {

void BindImageLabels(lua_State* L);

}  // namespace kova
