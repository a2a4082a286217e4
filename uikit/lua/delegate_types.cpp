/*
 * Gives scripts a New for each handler type that checks its argument and returns it unchanged.
 */
#include "uikit/lua/delegate_types.h"

#include <memory>
#include <utility>

#include "platform/lua.h"

namespace kova::uikit {
namespace {

namespace lua = platform::lua;

class DelegateNew final : public lua::detail::Entry {
 public:
  DelegateNew(lua::detail::Context& c, std::string name) : Entry(c, std::move(name)) {}
  int Run(lua_State* L, int top) override {
    // Callable tables are refused too, since the raw Lua type is tested.
    if (top < 1 || lua_type(L, 1) != LUA_TFUNCTION) throw platform::ArgumentException("A function is required", "func");
    lua_pushvalue(L, 1);
    return 1;
  }
};

}  // namespace

void BindDelegateType(lua_State* L, const std::string& qualifiedName) {
  // The table stays on the stack while New is stored, then is popped to leave the stack balanced.
  lua::detail::PushGlobalTable(L, qualifiedName);
  lua::detail::PushEntry(L, std::make_unique<DelegateNew>(lua::detail::ContextOf(L), qualifiedName + ".New"));
  lua_setfield(L, -2, "New");
  lua_pop(L, 1);
}

}  // namespace kova::uikit
