// A static library for the type registry's test: its one type is defined and registered
// only inside probe_types.cpp, so the test can find it by name only if RegisterTypes() ran.
#pragma once

namespace kova::testprobe {

void RegisterTypes();

}  // namespace kova::testprobe
