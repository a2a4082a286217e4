// What one GUI pass drew, widget by widget, for tests and tools that look at the overlays:
// kind, text, screen rect (pixels from the top left), the colours and font size it was drawn
// with, and a toggle's value. Plain data, filled by the GUI calls in drawing order.
#pragma once

#include <string>

#include "platform/math.h"

namespace kova::platform {

enum class GuiWidgetKind { Window, Box, Button, Label, Toggle, TextField, ScrollView };
const char* GuiWidgetKindName(GuiWidgetKind kind);

struct GuiWidget {
  GuiWidgetKind kind = GuiWidgetKind::Label;
  std::string text;
  Rect rect;
  Color textColor = Color::White();        // style colour times the content colour
  Color backgroundColor = Color::White();  // the background colour it was drawn under
  int fontSize = 0;                        // the style's size (0 the default)
  bool on = false;                         // a toggle's value as drawn
};

}  // namespace kova::platform
