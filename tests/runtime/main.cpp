// Test main of the game runtime: the platform's types are registered first, as the host does.
#include <gtest/gtest.h>

#include "platform/platform.h"
#include "runtime/runtime.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  kova::platform::RegisterTypes();
  kova::runtime::RegisterTypes();
  return RUN_ALL_TESTS();
}
