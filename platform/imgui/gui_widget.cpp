/*
 * Maps each widget kind to its fixed name; the strings are literals, so callers never free them.
 */
#include "platform/imgui/gui_widget.h"

namespace kova::platform {

const char* GuiWidgetKindName(GuiWidgetKind kind) {
  switch (kind) {
    case GuiWidgetKind::Window: return "Window";
    case GuiWidgetKind::Box: return "Box";
    case GuiWidgetKind::Button: return "Button";
    case GuiWidgetKind::Label: return "Label";
    case GuiWidgetKind::Toggle: return "Toggle";
    case GuiWidgetKind::TextField: return "TextField";
    case GuiWidgetKind::ScrollView: return "ScrollView";
  }
  // Reached only by a value outside the enum, such as a bad cast.
  return "?";
}

}  // namespace kova::platform
