// Test main of the platform layer: registers the layer's types, then runs the tests.
#include <gtest/gtest.h>

#include "platform/platform.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  kova::platform::RegisterTypes();
  return RUN_ALL_TESTS();
}
