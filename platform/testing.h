// Test harness of the platform layer (test builds and tools only): temporary folders, the
// application services' fixture and helpers (folders, platform kind, screen, wall clock, keys
// and touches), the engine fixture with frame stepping and settable clocks, and a file size
// limit that makes writes fail for real.
#pragma once

#include "platform/testing/app_harness.h"
#include "platform/testing/engine_fixture.h"
#include "platform/testing/file_size_limit.h"
#include "platform/testing/temp_folder.h"
