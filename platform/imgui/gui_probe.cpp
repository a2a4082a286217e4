/*
 * Plays a user by feeding one finger's touches and queued text, then calling step_ so that a frame
 * can react. Lookups read the widget record of the last pass, and a click aims at the rect found
 * there.
 */
#include "platform/imgui/gui_probe.h"

#include "platform/app/input.h"
#include "platform/app/screen.h"
#include "platform/imgui/gui_pass.h"

namespace kova::platform {
namespace {

// One id for every touch, so moves and releases belong to the press before them.
constexpr int kFinger = 7001;

// Touches count from the bottom left.
Vector2 ToTouch(Vector2 at) { return {at.x, static_cast<float>(Screen::Height()) - at.y}; }

Vector2 Centre(const Rect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }

}  // namespace

const std::vector<GuiWidget>& GuiProbe::widgets() const {
  static const std::vector<GuiWidget> none;
  // Find, unlike Get, creates no pass just for looking.
  const GuiPass* pass = GuiPass::Find();
  return pass != nullptr ? pass->widgets() : none;
}

const GuiWidget* GuiProbe::Find(std::string_view text, std::optional<GuiWidgetKind> kind) const {
  for (const GuiWidget& w : widgets()) {
    // The pointer leads into the pass's record, which the next pass clears: don't keep it across a
    // step.
    if (w.text == text && (!kind || w.kind == *kind)) return &w;
  }
  return nullptr;
}

std::vector<GuiWidget> GuiProbe::All(GuiWidgetKind kind) const {
  std::vector<GuiWidget> found;
  for (const GuiWidget& w : widgets()) {
    if (w.kind == kind) found.push_back(w);
  }
  return found;
}

void GuiProbe::ClickAt(Vector2 at) {
  Input::TouchDown(kFinger, ToTouch(at));
  // Press and release need separate frames, or ImGui would never see the button down.
  step_();
  Input::TouchUp(kFinger);
  step_();
}

bool GuiProbe::Click(std::string_view text, std::optional<GuiWidgetKind> kind) {
  const GuiWidget* w = Find(text, kind);
  if (w == nullptr) return false;
  // The centre is computed before ClickAt steps and w goes stale. A rect at (10, 20) sized 100 by
  // 40 is clicked at (60, 40).
  ClickAt(Centre(w->rect));
  return true;
}

void GuiProbe::Drag(Vector2 from, Vector2 to, int moves) {
  Input::TouchDown(kFinger, ToTouch(from));
  step_();
  for (int i = 1; i <= moves; ++i) {
    // With two moves from x 0 to 100 the finger stops at 50 and 100; t ends at exactly 1.
    const float t = static_cast<float>(i) / static_cast<float>(moves);
    Input::TouchMove(kFinger, ToTouch(from + (to - from) * t));
    step_();
  }
  Input::TouchUp(kFinger);
  step_();
}

bool GuiProbe::Type(std::string_view fieldText, std::string_view typed) {
  if (!Click(fieldText, GuiWidgetKind::TextField)) return false;
  // Queued after the click's two frames, when the field has the focus.
  GuiPass::Get().QueueText(std::string(typed));
  step_();
  return true;
}

}  // namespace kova::platform
