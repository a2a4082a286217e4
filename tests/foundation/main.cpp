// Test main of the foundation layer: the platform's types are registered first, as the host does.
#include <gtest/gtest.h>

#include "platform/platform.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  kova::platform::RegisterTypes();
  return RUN_ALL_TESTS();
}
