// Registers the character-model view for templates (its settings as fields) and connects the
// game entry's start-up and release of the layered-model runtime.
#pragma once

namespace kova::modules {

void RegisterModel2DTypes();

}  // namespace kova::modules
