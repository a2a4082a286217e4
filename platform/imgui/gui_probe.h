// The GUI's test backend: reads what the last pass drew and drives it through the real input
// path (touches fed to ImGui as the mouse, text queued for the focused field), stepping frames
// with the function it is given. Positions are screen pixels from the top left. Main thread.
#pragma once

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/imgui/gui_widget.h"

namespace kova::platform {

class GuiProbe {
 public:
  // `step` runs one frame.
  explicit GuiProbe(std::function<void()> step) : step_(std::move(step)) {}

  // The last pass's widgets (none before the first pass).
  const std::vector<GuiWidget>& widgets() const;
  // The first widget whose text is `text` (of `kind` when given), or null.
  const GuiWidget* Find(std::string_view text, std::optional<GuiWidgetKind> kind = {}) const;
  std::vector<GuiWidget> All(GuiWidgetKind kind) const;

  // Press and release at `at`: two frames.
  void ClickAt(Vector2 at);
  // Clicks the centre of the widget found by Find; false (and no frames) when there is none.
  bool Click(std::string_view text, std::optional<GuiWidgetKind> kind = {});
  // Press at `from`, move to `to` over `moves` frames, release: moves + 2 frames.
  void Drag(Vector2 from, Vector2 to, int moves = 2);
  // Clicks the text field now showing `fieldText` (selecting its text), types `typed`: three
  // frames. False when there is no such field.
  bool Type(std::string_view fieldText, std::string_view typed);

 private:
  std::function<void()> step_;
};

}  // namespace kova::platform
