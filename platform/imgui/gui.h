// The immediate-mode GUI the debug overlays draw with, over Dear ImGui: call these only from a
// GuiBehaviour's OnGUI (inside the GUI pass), on the main thread. Coordinates are screen pixels
// from the top left, y down; a rect inside a window or group is relative to that window or
// group. Layout calls place items one after another in the innermost layout (vertical unless a
// horizontal layout is open); each Begin needs its End in the same OnGUI.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/math.h"

namespace kova::platform {

// A font size (one of the sizes the pass builds: 20, 24, 30; 0 the default 16) and a text colour.
struct GuiStyle {
  int fontSize = 0;
  Color textColor = Color::White();
};

// Fixed sizes (0: the item's own) and a style (null: the default) of a layout item.
struct GuiOptions {
  float width = 0;
  float height = 0;
  const GuiStyle* style = nullptr;
};

class Gui {
 public:
  // Window `id` at `rect` with `title` centred in its top strip; `content` draws inside it.
  // Returns the rect moved by what DragWindow dragged during this pass.
  static Rect Window(int id, const Rect& rect, const std::function<void()>& content, std::string_view title);
  // Inside a window: pressing in `strip` (cut to the window) and dragging moves the window.
  static void DragWindow(const Rect& strip);

  // A group: a new origin at rect's corner and clipping to rect until EndGroup.
  static void BeginGroup(const Rect& rect);
  static void EndGroup();
  // A framed box, with `title` along its top when not empty.
  static void Box(const Rect& rect, std::string_view title = {});
  // Absolutely placed items.
  static bool Button(const Rect& rect, std::string_view text, const GuiStyle* style = nullptr);
  static void Label(const Rect& rect, std::string_view text, const GuiStyle* style = nullptr);

  // Layouts; a boxed one is framed.
  static void BeginHorizontal(bool boxed = false);
  static void EndHorizontal();
  static void BeginVertical(bool boxed = false);
  static void EndVertical();
  // A scroll view `height` high (the layout's width): returns the scroll position after this
  // pass's input; a position other than the one it returned last pass scrolls there.
  static Vector2 BeginScrollView(const Vector2& position, float height, bool boxed = false);
  static void EndScrollView();
  static void Space(float pixels);
  // Takes what is left of a horizontal layout's width (nothing in a vertical one).
  static void FlexibleSpace();

  static bool LayoutButton(std::string_view text, GuiOptions options = {});
  // Returns the toggle's value after this pass's click; empty text draws the box alone.
  static bool LayoutToggle(bool value, std::string_view text, GuiOptions options = {});
  static void LayoutLabel(std::string_view text, GuiOptions options = {});
  // Returns the field's text after this pass's typing.
  static std::string LayoutTextField(const std::string& text, GuiOptions options = {});

  // Tints text (content colour) and control backgrounds (background colour) of what follows,
  // until set again; both white at the start of each OnGUI.
  static void SetContentColor(const Color& color);
  static Color contentColor();
  static void SetBackgroundColor(const Color& color);
  static Color backgroundColor();
};

}  // namespace kova::platform
