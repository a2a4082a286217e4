// Test main of the presentation modules: the layers' types are registered first, as the host does.
#include <gtest/gtest.h>

#include "foundation/foundation.h"
#include "modules/modules.h"
#include "platform/platform.h"
#include "runtime/runtime.h"
#include "uikit/uikit.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  kova::platform::RegisterTypes();
  kova::foundation::RegisterTypes();
  kova::uikit::RegisterTypes();
  kova::runtime::RegisterTypes();
  kova::modules::RegisterTypes();
  return RUN_ALL_TESTS();
}
