/*
 * Draws windows, groups, layouts and controls through Dear ImGui and records each drawn widget in
 * the current GuiFrame's list. Calls fetch that frame from GuiPass and share its stacks: origins
 * turn a caller's Rect into screen coordinates, and layouts decide where the next laid-out item
 * goes. Begin calls push onto the stacks and End calls pop, so they must be nested in order. Calls
 * taking a Rect place things at a fixed spot, while the Layout calls follow ImGui's cursor.
 * Toggles, text fields, scroll views and windows return their new state, which the caller keeps
 * and passes in again next pass.
 */
#include "platform/imgui/gui.h"

#include <imgui.h>
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <string>

#include "platform/imgui/gui_fonts.h"
#include "platform/imgui/gui_frame.h"
#include "platform/imgui/gui_pass.h"

namespace kova::platform {
namespace {

using detail::GuiFrame;
using detail::GuiLayout;

constexpr float kTitleStrip = 20;

// Multiplies channel by channel, so white leaves the other colour unchanged.
Color Tint(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
ImVec4 ToVec4(const Color& c) { return ImVec4(c.r, c.g, c.b, c.a); }
ImU32 ToU32(const Color& c) { return ImGui::ColorConvertFloat4ToU32(ToVec4(c)); }

// fonts runs parallel to kSizes. A size not in the table falls back to the first font, and with no
// fonts loaded to ImGui's current one.
ImFont* FontFor(const GuiFrame& frame, int size) {
  for (std::size_t i = 0; i < std::size(GuiFonts::kSizes); ++i) {
    if (GuiFonts::kSizes[i] == size && i < frame.fonts.size()) return frame.fonts[i];
  }
  return frame.fonts.empty() ? ImGui::GetFont() : frame.fonts.front();
}

// The style's font and tinted text colour (and the background colour on controls) while alive.
class StyleScope {
 public:
  // fontSize_ must stay declared before font_: members are initialised in that order, and FontFor
  // reads it.
  StyleScope(GuiFrame& frame, const GuiStyle* style)
      : fontSize_(style != nullptr ? style->fontSize : 0),
        text_(Tint(style != nullptr ? style->textColor : Color::White(), frame.content)),
        font_(FontFor(frame, fontSize_)) {
    ImGui::PushFont(font_);
    ImGui::PushStyleColor(ImGuiCol_Text, ToVec4(text_));
    const ImGuiStyle& base = ImGui::GetStyle();
    for (ImGuiCol col : {ImGuiCol_Button, ImGuiCol_ButtonHovered, ImGuiCol_ButtonActive, ImGuiCol_FrameBg,
                         ImGuiCol_FrameBgHovered, ImGuiCol_FrameBgActive}) {
      // PushStyleColor changes this same table, so each entry is read just before its own tinted
      // value replaces it.
      const ImVec4 c = base.Colors[col];
      ImGui::PushStyleColor(col, ImVec4(c.x * frame.background.r, c.y * frame.background.g, c.z * frame.background.b,
                                        c.w * frame.background.a));
    }
  }
  ~StyleScope() {
    // Seven is the text colour plus the six background colours of the loop; the number must change
    // with that list.
    ImGui::PopStyleColor(7);
    ImGui::PopFont();
  }
  StyleScope(const StyleScope&) = delete;
  StyleScope& operator=(const StyleScope&) = delete;

  int fontSize() const { return fontSize_; }
  const Color& text() const { return text_; }
  ImFont* font() const { return font_; }

 private:
  int fontSize_;
  Color text_;
  ImFont* font_;
};

// Without a style the widget is recorded with the plain content colour and font size 0.
void Record(GuiFrame& frame, GuiWidgetKind kind, std::string_view text, ImVec2 min, ImVec2 max,
            const StyleScope* style, bool on = false) {
  GuiWidget w;
  w.kind = kind;
  w.text = std::string(text);
  w.rect = {min.x, min.y, max.x - min.x, max.y - min.y};
  w.textColor = style != nullptr ? style->text() : frame.content;
  w.backgroundColor = frame.background;
  w.fontSize = style != nullptr ? style->fontSize() : 0;
  w.on = on;
  frame.widgets->push_back(std::move(w));
}

// Takes the rectangle from ImGui's last item, so it must be called before another item is
// submitted.
void RecordItem(GuiFrame& frame, GuiWidgetKind kind, std::string_view text, const StyleScope* style, bool on = false) {
  Record(frame, kind, text, ImGui::GetItemRectMin(), ImGui::GetItemRectMax(), style, on);
}

// Places the next item of the innermost layout: beside the last one in a horizontal layout.
void NextItem(GuiFrame& frame) {
  GuiLayout& layout = frame.layouts.back();
  // The first item must not call SameLine, or it would join whatever came before the layout.
  if (layout.horizontal && !layout.first) ImGui::SameLine();
  layout.first = false;
}

// The text shown, with an id that leaves it out ("###"): a control keeps its id, and a press
// in progress, while its text changes (the frame rate on a button); the pushed counter tells
// controls apart.
std::string ControlLabel(std::string_view text) { return std::string(text) + "###control"; }

// The innermost origin counts: a rect at (10, 5) in a group placed at (100, 50) lands at (110,
// 55).
ImVec2 Absolute(const GuiFrame& frame, const Rect& rect) {
  return ImVec2(frame.origins.back().x + rect.x, frame.origins.back().y + rect.y);
}

// Runs `draw` at an absolute place, leaving the layout's cursor where it was.
template <class F>
auto AtPlace(ImVec2 at, F draw) {
  // `draw` must return a value, as it is held while the cursor is put back; DragWindow returns a 0
  // for this.
  const ImVec2 cursor = ImGui::GetCursorScreenPos();
  ImGui::SetCursorScreenPos(at);
  auto result = draw();
  ImGui::SetCursorScreenPos(cursor);
  return result;
}

void DrawText(ImFont* font, ImVec2 at, ImVec2 size, const Color& color, std::string_view text) {
  ImDrawList* list = ImGui::GetWindowDrawList();
  // Text beyond `size` is cut off, not wrapped.
  const ImVec4 clip(at.x, at.y, at.x + size.x, at.y + size.y);
  list->AddText(font, font->FontSize, at, ToU32(color), text.data(), text.data() + text.size(), 0, &clip);
}

void DrawFrame(ImVec2 min, ImVec2 max, bool filled) {
  ImDrawList* list = ImGui::GetWindowDrawList();
  if (filled) list->AddRectFilled(min, max, IM_COL32(30, 30, 30, 200));
  list->AddRect(min, max, IM_COL32(110, 110, 110, 255));
}

}  // namespace

// The position is forced on every call, so a drag lasts only if the caller passes the returned
// rect in next time. That rect is the given one plus the movement DragWindow gathered: x 100
// dragged by 5 returns 105.
Rect Gui::Window(int id, const Rect& rect, const std::function<void()>& content, std::string_view title) {
  GuiFrame& frame = GuiPass::CurrentFrame();
  ImGui::SetNextWindowPos(ImVec2(rect.x, rect.y), ImGuiCond_Always);
  // ImGui takes a size of 0 as "fit to the contents", so at least one pixel is asked for.
  ImGui::SetNextWindowSize(ImVec2(std::max(rect.width, 1.0f), std::max(rect.height, 1.0f)), ImGuiCond_Always);
  // Named by id and not by title, so the window stays the same one when its title changes.
  const std::string name = "##gui-window-" + std::to_string(id);
  ImGui::Begin(name.c_str(), nullptr,
               ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                   ImGuiWindowFlags_NoScrollWithMouse);
  const ImVec2 pos = ImGui::GetWindowPos();
  {
    // This scope closes before content() runs. If it stayed open, controls inside would tint
    // background colours that are already tinted.
    StyleScope style(frame, nullptr);
    Record(frame, GuiWidgetKind::Window, title, pos, pos, &style);
    frame.widgets->back().rect = rect;  // as asked (ImGui places windows at whole pixels)
    const ImVec2 size = ImGui::CalcTextSize(title.data(), title.data() + title.size());
    // Centres the title in the strip: a text 60 by 14 in a window 200 wide starts 70 to the right
    // and 3 down.
    DrawText(style.font(), ImVec2(pos.x + (rect.width - size.x) / 2, pos.y + (kTitleStrip - size.y) / 2),
             ImVec2(rect.width, kTitleStrip), style.text(), title);
  }
  frame.origins.push_back(pos);
  frame.layouts.push_back(GuiLayout{});
  // The outer movement is set aside so that drags inside this content count for this window alone.
  const ImVec2 moveBefore = frame.windowMove;
  frame.windowMove = ImVec2(0, 0);
  ImGui::SetCursorScreenPos(ImVec2(pos.x + 4, pos.y + kTitleStrip + 2));
  content();
  const ImVec2 moved = frame.windowMove;
  frame.windowMove = moveBefore;
  frame.layouts.pop_back();
  frame.origins.pop_back();
  ImGui::End();
  return {rect.x + moved.x, rect.y + moved.y, rect.width, rect.height};
}

void Gui::DragWindow(const Rect& strip) {
  GuiFrame& frame = GuiPass::CurrentFrame();
  const ImVec2 windowSize = ImGui::GetWindowSize();
  // Cuts the strip to the window, so a caller may pass an oversized one: 10000 wide at x 0 in a
  // 300 wide window becomes 300.
  const float width = std::min(strip.width, windowSize.x - strip.x);
  const float height = std::min(strip.height, windowSize.y - strip.y);
  if (width < 1 || height < 1) return;
  AtPlace(Absolute(frame, strip), [&] {
    ImGui::InvisibleButton("##drag", ImVec2(width, height));
    // The press itself moves nothing: the mouse's jump to where it went down is no drag.
    if (ImGui::IsItemActive() && !ImGui::IsItemActivated()) {
      // Movement adds up in windowMove, which Window reads after its content has run.
      const ImVec2 delta = ImGui::GetIO().MouseDelta;
      frame.windowMove = ImVec2(frame.windowMove.x + delta.x, frame.windowMove.y + delta.y);
    }
    return 0;
  });
}

// Rects inside the group are relative to its corner. The cursor is saved so that EndGroup can
// resume the outer layout where it stopped.
void Gui::BeginGroup(const Rect& rect) {
  GuiFrame& frame = GuiPass::CurrentFrame();
  const ImVec2 at = Absolute(frame, rect);
  frame.savedCursors.push_back(ImGui::GetCursorScreenPos());
  frame.origins.push_back(at);
  frame.layouts.push_back(GuiLayout{});
  // `true` intersects this with the current clip area, so an inner group cannot draw outside an
  // outer one.
  ImGui::PushClipRect(at, ImVec2(at.x + rect.width, at.y + rect.height), true);
  ImGui::SetCursorScreenPos(at);
}

void Gui::EndGroup() {
  GuiFrame& frame = GuiPass::CurrentFrame();
  // BeginGroup alone pushes a saved cursor, so an empty stack means no group is open.
  if (frame.savedCursors.empty()) throw InvalidOperationException("EndGroup without BeginGroup");
  ImGui::PopClipRect();
  frame.layouts.pop_back();
  frame.origins.pop_back();
  ImGui::SetCursorScreenPos(frame.savedCursors.back());
  frame.savedCursors.pop_back();
}

void Gui::Box(const Rect& rect, std::string_view title) {
  GuiFrame& frame = GuiPass::CurrentFrame();
  StyleScope style(frame, nullptr);
  const ImVec2 min = Absolute(frame, rect);
  const ImVec2 max(min.x + rect.width, min.y + rect.height);
  // Painted straight to the draw list, so the box is no ImGui item: it takes no clicks and leaves
  // the layout's cursor alone.
  DrawFrame(min, max, true);
  if (!title.empty()) {
    const ImVec2 size = ImGui::CalcTextSize(title.data(), title.data() + title.size());
    DrawText(style.font(), ImVec2(min.x + (rect.width - size.x) / 2, min.y + 2), ImVec2(rect.width, size.y + 2),
             style.text(), title);
  }
  Record(frame, GuiWidgetKind::Box, title, min, max, &style);
}

bool Gui::Button(const Rect& rect, std::string_view text, const GuiStyle* style) {
  GuiFrame& frame = GuiPass::CurrentFrame();
  StyleScope scope(frame, style);
  ImGui::PushID(frame.nextId++);
  const bool pressed = AtPlace(Absolute(frame, rect), [&] {
    const std::string label = ControlLabel(text);
    const bool result = ImGui::Button(label.c_str(), ImVec2(rect.width, rect.height));
    // Recorded while the button is still the last item, and with the caller's text, without the id
    // suffix.
    RecordItem(frame, GuiWidgetKind::Button, text, &scope);
    return result;
  });
  ImGui::PopID();
  return pressed;
}

void Gui::Label(const Rect& rect, std::string_view text, const GuiStyle* style) {
  GuiFrame& frame = GuiPass::CurrentFrame();
  StyleScope scope(frame, style);
  const ImVec2 at = Absolute(frame, rect);
  DrawText(scope.font(), at, ImVec2(rect.width, rect.height), scope.text(), text);
  Record(frame, GuiWidgetKind::Label, text, at, ImVec2(at.x + rect.width, at.y + rect.height), &scope);
}

void Gui::BeginHorizontal(bool boxed) {
  GuiFrame& frame = GuiPass::CurrentFrame();
  // Run while the outer layout is still on top: the whole new layout counts as one item there.
  NextItem(frame);
  ImGui::BeginGroup();
  frame.layouts.push_back(GuiLayout{true, boxed});
}

// The layout on top of the stack knows whether it is boxed, and its direction does not matter when
// it ends.
void Gui::EndHorizontal() { EndVertical(); }

void Gui::BeginVertical(bool boxed) {
  GuiFrame& frame = GuiPass::CurrentFrame();
  NextItem(frame);
  ImGui::BeginGroup();
  frame.layouts.push_back(GuiLayout{false, boxed});
}

void Gui::EndVertical() {
  GuiFrame& frame = GuiPass::CurrentFrame();
  // The bottom entry is the base layout, which no Begin call here opened, so it must stay.
  if (frame.layouts.size() < 2) throw InvalidOperationException("End of a layout that was not begun");
  const bool boxed = frame.layouts.back().boxed;
  frame.layouts.pop_back();
  ImGui::EndGroup();
  if (boxed) {
    const ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
    // The size is known only after the contents are drawn, so the frame is an outline: a fill
    // would cover them. It lies 2 pixels outside, so contents from 10 to 110 get a frame from 8 to
    // 112, while the recorded rect keeps 10 to 110.
    DrawFrame(ImVec2(min.x - 2, min.y - 2), ImVec2(max.x + 2, max.y + 2), false);
    Record(frame, GuiWidgetKind::Box, {}, min, max, nullptr);
  }
}

// Tells the user's scrolling from the caller's by comparing `position` with what was returned last
// time. If (0, 40) was returned and comes back, ImGui's current scroll is read; if (0, 0) comes
// instead, the caller wants to move, so it is set and returned as given.
Vector2 Gui::BeginScrollView(const Vector2& position, float height, bool boxed) {
  GuiFrame& frame = GuiPass::CurrentFrame();
  NextItem(frame);
  const std::string name = "##scroll-" + std::to_string(frame.nextId++);
  ImGui::BeginChild(name.c_str(), ImVec2(0, height), boxed, ImGuiWindowFlags_HorizontalScrollbar);
  const ImGuiID id = ImGui::GetID("##view");
  auto found = frame.scrolls.find(id);
  if (found == frame.scrolls.end() || !(found->second == position)) {
    ImGui::SetScrollX(position.x);
    ImGui::SetScrollY(position.y);
  }
  const ImVec2 min = ImGui::GetWindowPos(), size = ImGui::GetWindowSize();
  Record(frame, GuiWidgetKind::ScrollView, {}, min, ImVec2(min.x + size.x, min.y + size.y), nullptr);
  frame.origins.push_back(min);
  frame.layouts.push_back(GuiLayout{});
  // A position set now shows from the next pass; until then the caller keeps what it asked for.
  const Vector2 now = (found == frame.scrolls.end() || !(found->second == position))
                          ? position
                          : Vector2{ImGui::GetScrollX(), ImGui::GetScrollY()};
  // Stored after `now` is worked out, because `found` may refer to this same entry and the
  // comparison needs the old value.
  frame.scrolls[id] = now;
  return now;
}

void Gui::EndScrollView() {
  GuiFrame& frame = GuiPass::CurrentFrame();
  if (frame.layouts.size() < 2) throw InvalidOperationException("EndScrollView without BeginScrollView");
  frame.layouts.pop_back();
  frame.origins.pop_back();
  ImGui::EndChild();
}

void Gui::Space(float pixels) {
  GuiFrame& frame = GuiPass::CurrentFrame();
  NextItem(frame);
  const bool horizontal = frame.layouts.back().horizontal;
  // The gap runs along the layout's direction, and a negative size counts as 0.
  ImGui::Dummy(horizontal ? ImVec2(std::max(pixels, 0.0f), 0) : ImVec2(0, std::max(pixels, 0.0f)));
}

void Gui::FlexibleSpace() {
  GuiFrame& frame = GuiPass::CurrentFrame();
  // Does nothing in a vertical layout.
  if (!frame.layouts.back().horizontal) return;
  NextItem(frame);
  ImGui::Dummy(ImVec2(std::max(ImGui::GetContentRegionAvail().x, 0.0f), 0));
}

bool Gui::LayoutButton(std::string_view text, GuiOptions options) {
  GuiFrame& frame = GuiPass::CurrentFrame();
  StyleScope scope(frame, options.style);
  NextItem(frame);
  ImGui::PushID(frame.nextId++);
  const std::string label = ControlLabel(text);
  // A width or height of 0 lets ImGui size the button from its label, in the font the scope has
  // pushed.
  const bool pressed = ImGui::Button(label.c_str(), ImVec2(options.width, options.height));
  RecordItem(frame, GuiWidgetKind::Button, text, &scope);
  ImGui::PopID();
  return pressed;
}

bool Gui::LayoutToggle(bool value, std::string_view text, GuiOptions options) {
  GuiFrame& frame = GuiPass::CurrentFrame();
  StyleScope scope(frame, options.style);
  NextItem(frame);
  ImGui::PushID(frame.nextId++);
  const std::string label = ControlLabel(text);
  // Changes the local copy on a click, so both the record and the returned value show the state
  // after it.
  ImGui::Checkbox(label.c_str(), &value);
  RecordItem(frame, GuiWidgetKind::Toggle, text, &scope, value);
  ImGui::PopID();
  return value;
}

void Gui::LayoutLabel(std::string_view text, GuiOptions options) {
  GuiFrame& frame = GuiPass::CurrentFrame();
  StyleScope scope(frame, options.style);
  NextItem(frame);
  // Measured after the scope has pushed its font, or the size would be for another font.
  const ImVec2 natural = ImGui::CalcTextSize(text.data(), text.data() + text.size());
  const ImVec2 size(options.width > 0 ? options.width : natural.x, options.height > 0 ? options.height : natural.y);
  // Read before Dummy, which reserves the space and moves the cursor past it.
  const ImVec2 at = ImGui::GetCursorScreenPos();
  ImGui::Dummy(size);
  DrawText(scope.font(), at, size, scope.text(), text);
  RecordItem(frame, GuiWidgetKind::Label, text, &scope);
}

std::string Gui::LayoutTextField(const std::string& text, GuiOptions options) {
  GuiFrame& frame = GuiPass::CurrentFrame();
  StyleScope scope(frame, options.style);
  NextItem(frame);
  ImGui::PushID(frame.nextId++);
  // ImGui edits this copy. The caller must store the result and pass it in next time, or the edit
  // is lost.
  std::string value = text;
  if (options.width > 0) ImGui::SetNextItemWidth(options.width);
  // The label is fixed, so the field's id does not change as its text does.
  ImGui::InputText("##field", &value, ImGuiInputTextFlags_AutoSelectAll);
  RecordItem(frame, GuiWidgetKind::TextField, value, &scope);
  ImGui::PopID();
  return value;
}

// Holds for what is drawn afterwards, until it is set again; Window and the groups do not restore
// it.
void Gui::SetContentColor(const Color& color) { GuiPass::CurrentFrame().content = color; }
Color Gui::contentColor() { return GuiPass::CurrentFrame().content; }
void Gui::SetBackgroundColor(const Color& color) { GuiPass::CurrentFrame().background = color; }
Color Gui::backgroundColor() { return GuiPass::CurrentFrame().background; }

}  // namespace kova::platform
