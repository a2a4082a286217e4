// Test main of the UI toolkit: the lower layers' types are registered first, as the host does.
#include <gtest/gtest.h>

#include "platform/platform.h"
#include "uikit/uikit.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  kova::platform::RegisterTypes();
  kova::uikit::RegisterTypes();
  return RUN_ALL_TESTS();
}
