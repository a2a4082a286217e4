// The toolkit's handler and hook types as the scripts name them (`UIEventListener.VoidDelegate`,
// `KovaUIAgent.CheckOpenFun`): a table whose `New(f)` gives back `f`, since a script function is
// what the C++ side takes wherever one of these types is asked for.
#pragma once

#include <string>

#include <lua.hpp>

namespace kova::uikit {

// Makes the table at the dotted `qualifiedName` with its `New`.
void BindDelegateType(lua_State* L, const std::string& qualifiedName);

}  // namespace kova::uikit
