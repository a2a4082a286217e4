/*
 * Fans the two start-up steps out to the same seven layers in the same order, so a layer added to
 * one list belongs in the other too, or its types would be registered without its classes being
 * bound.
 */
#include "host/layers/every_layer.h"

#include "boot/boot.h"
#include "debugtools/debugtools.h"
#include "foundation/foundation.h"
#include "modules/modules.h"
#include "platform/platform.h"
#include "runtime/runtime.h"
#include "uikit/uikit.h"

namespace kova::host {

void RegisterEveryLayer() {
  platform::RegisterTypes();
  foundation::RegisterTypes();
  uikit::RegisterTypes();
  boot::RegisterTypes();
  runtime::RegisterTypes();
  modules::RegisterTypes();
  debugtools::RegisterTypes();
}

void BindEveryLayer(lua_State* L) {
  platform::BindLua(L);
  foundation::BindLua(L);
  uikit::BindLua(L);
  boot::BindLua(L);
  runtime::BindLua(L);
  modules::BindLua(L);
  debugtools::BindLua(L);
}

}  // namespace kova::host
