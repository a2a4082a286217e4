// The UI layer's entries in the type registry, with the properties that templates, template
// files and clones carry (what a screen is made of; run-time state such as a scroll's velocity
// or a field's caret is left out). Called by the platform's RegisterTypes. Enumerations are
// their numbers; fields are set in the order listed, so dependent values (a slider's value
// after its range) come after what they depend on.
#pragma once

namespace kova::platform::detail {

void RegisterUiTypes(const char* group);

}  // namespace kova::platform::detail
