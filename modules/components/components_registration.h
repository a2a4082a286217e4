// Registers the small scene and UI components with the fields templates carry.
#pragma once

namespace kova::modules {

void RegisterComponentTypes();

}  // namespace kova::modules
