// Golden-image checks for the renderer's tests: a frame against a PNG under
// tests/platform/render/golden/, or another test folder's (tests run from the project folder). A pixel differs when one
// of its colour channels is more than kChannelTolerance away; the frame matches while at most
// kDifferingShare of its pixels differ. A frame that does not match, or has no golden yet, is
// written beside the golden as NAME.new.png, to look at and, when right, rename over it.
#pragma once

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/render/raster/frame_buffer.h"

namespace kova::platform::testing {

inline constexpr int kChannelTolerance = 12;
inline constexpr double kDifferingShare = 0.002;

inline const std::filesystem::path kRenderGoldenFolder = "tests/platform/render/golden";

::testing::AssertionResult MatchesGolden(const FrameBuffer& frame, const std::string& name,
                                         const std::filesystem::path& folder = kRenderGoldenFolder);

}  // namespace kova::platform::testing
