// Test harness of the platform layer (test builds and tools only): temporary folders and the
// application services' fixture and helpers (folders, platform kind, screen, wall clock, keys
// and touches); the engine fixture, engine clock and frame stepping join it with the engine.
#pragma once

#include "platform/testing/app_harness.h"
#include "platform/testing/temp_folder.h"
