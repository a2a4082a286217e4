// The rich-text bindings (BindRichText): the pattern type the scripts build HtmlUtil's patterns
// with (Regex, RegexOptions), HtmlUtil, the emoji table and record, CSpriteAnimation and
// CRichLabel with its handlers and enumerations.
#pragma once

#include <lua.hpp>

namespace kova {

void BindRichText(lua_State* L);

}  // namespace kova
