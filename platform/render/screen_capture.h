// Screenshots of what the screen shows: the frame the cameras drew (rastered now if nothing
// asked for it in this frame yet), as an RGB PNG file. Main thread, after a frame's render step.
#pragma once

#include <string>

namespace kova::platform {

// IOException when the file cannot be written.
void WriteScreenPng(const std::string& path);

}  // namespace kova::platform
