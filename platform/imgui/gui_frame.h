// Inside the GUI: the state the GUI calls share during one pass (the widget record, the fonts,
// the colours, the stacks of origins and layouts, the scroll positions handed out). Only
// platform/imgui uses it.
#pragma once

#include <imgui.h>

#include <unordered_map>
#include <vector>

#include "platform/imgui/gui_widget.h"
#include "platform/math.h"

namespace kova::platform::detail {

struct GuiLayout {
  bool horizontal = false;
  bool boxed = false;
  bool first = true;
};

struct GuiFrame {
  std::vector<GuiWidget>* widgets = nullptr;
  std::vector<ImFont*> fonts;  // GuiFonts::kSizes order
  Color content = Color::White();
  Color background = Color::White();
  std::vector<ImVec2> origins;  // screen corner of the innermost window or group
  std::vector<ImVec2> savedCursors;  // the cursor to go back to at EndGroup
  std::vector<GuiLayout> layouts;
  ImVec2 windowMove{0, 0};
  int nextId = 0;
  // Scroll positions handed out last pass, by view id (kept across passes).
  std::unordered_map<ImGuiID, Vector2> scrolls;

  // Colours and stacks back to the start of an OnGUI.
  void BeginBehaviour() {
    content = Color::White();
    background = Color::White();
    origins.assign(1, ImVec2(0, 0));
    savedCursors.clear();
    layouts.assign(1, GuiLayout{});
  }
};

}  // namespace kova::platform::detail
