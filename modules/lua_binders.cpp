#include "modules/components/components_binder.h"
#include "modules/modules.h"
#include "modules/utils/utils_binder.h"

namespace kova::modules {

void BindLua(lua_State* L) {
  BindComponents(L);
  BindUtils(L);
}

}  // namespace kova::modules
