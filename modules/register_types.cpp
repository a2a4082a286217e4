#include "modules/components/components_registration.h"
#include "modules/modules.h"
#include "modules/tween/tween_registration.h"

namespace kova::modules {

void RegisterTypes() {
  RegisterTweenTypes();
  RegisterComponentTypes();
}

}  // namespace kova::modules
