/*
 * Gives one Lua state the boot's script bindings by running the binder functions in turn.
 */
#include "boot/boot.h"
#include "boot/lua/binders.h"

namespace kova::boot {

void BindLua(lua_State* L) {
  lua::BindStartScreens(L);
  lua::BindDevice(L);
  lua::BindSdk(L);
  lua::BindWebHttp(L);
  lua::BindGameSendLose(L);
  lua::BindHttpMassLoad(L);
}

}  // namespace kova::boot
