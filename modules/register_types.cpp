#include "modules/modules.h"
#include "modules/tween/tween_registration.h"

namespace kova::modules {

void RegisterTypes() {
  RegisterTweenTypes();
}

}  // namespace kova::modules
