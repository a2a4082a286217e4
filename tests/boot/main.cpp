// Test main of the boot layer: the layers' types are registered first, as the host does.
#include <gtest/gtest.h>

#include "boot/boot.h"
#include "foundation/foundation.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  kova::platform::RegisterTypes();
  kova::foundation::RegisterTypes();
  kova::boot::RegisterTypes();
  return RUN_ALL_TESTS();
}
