#include "boot/binders.h"
#include "boot/boot.h"

namespace kova::boot {

void BindLua(lua_State* L) {
  lua::BindWebHttp(L);
  lua::BindGameSendLose(L);
}

}  // namespace kova::boot
