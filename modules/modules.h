// The umbrella header of the presentation modules, and its registration step: RegisterTypes adds the
// layer's components and records to the type registry. The host and the test mains call every
// layer's RegisterTypes once at start-up, in layer order, on the main thread.
#pragma once

namespace kova::modules {

void RegisterTypes();

}  // namespace kova::modules
