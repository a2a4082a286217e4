/*
 * Registers five modules' script bindings on the given Lua state by running each module's binder
 * once, components first and camera last.
 */
#include "modules/astar/astar_binder.h"
#include "modules/camera/camera_binder.h"
#include "modules/components/components_binder.h"
#include "modules/model2d/model2d_binder.h"
#include "modules/modules.h"
#include "modules/utils/utils_binder.h"

namespace kova::modules {

void BindLua(lua_State* L) {
  BindComponents(L);
  BindUtils(L);
  BindAStar(L);
  BindModel2D(L);
  BindCamera(L);
}

}  // namespace kova::modules
