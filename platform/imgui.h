// The immediate-mode GUI kind of the platform layer, over Dear ImGui: GuiBehaviour components
// draw in the frame's GUI pass with the Gui calls; GuiProbe reads and drives a pass in tests.
// Main thread only; GUI calls only inside OnGUI.
#pragma once

#include "platform/imgui/gui.h"
#include "platform/imgui/gui_behaviour.h"
#include "platform/imgui/gui_fonts.h"
#include "platform/imgui/gui_pass.h"
#include "platform/imgui/gui_probe.h"
#include "platform/imgui/gui_widget.h"
