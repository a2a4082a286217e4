// The test programs' precompiled headers (KOVA_PCH): the platform's API and GoogleTest.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "cmake/pch/platform_api.h"
