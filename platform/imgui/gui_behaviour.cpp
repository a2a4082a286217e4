/*
 * Enters the component in the GUI pass before its OnAwake runs.
 */
#include "platform/imgui/gui_behaviour.h"

#include "platform/imgui/gui_pass.h"

namespace kova::platform {

void GuiBehaviour::Awake() {
  GuiPass::Get().Add(this);
  OnAwake();
}

}  // namespace kova::platform
