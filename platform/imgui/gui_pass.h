// The GUI pass: one Dear ImGui context per engine, made on first use (the first GuiBehaviour to
// wake) and destroyed with the engine. In the render step of every frame, after the cameras'
// work is set up and before the end-of-frame waits (so read-backs and screenshots show the
// overlays), it feeds the first touch to ImGui as the mouse, runs the OnGUI of every active,
// enabled GuiBehaviour in creation order, and keeps the draw lists, which the screen's overlay
// pass rasterises on top of everything else. A pass with no live GuiBehaviour does nothing.
// Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/imgui/gui_widget.h"
#include "platform/render/frame_renderer.h"
#include "platform/render/raster/rasterizer.h"

struct ImGuiContext;
struct ImFont;

namespace kova::platform {

class GuiBehaviour;
class Texture2D;

namespace detail {
struct GuiFrame;
}

class GuiPass final : public Object {
 public:
  GuiPass();

  // The running engine's, made on first use.
  static GuiPass& Get();
  // The running engine's, or null when none was made.
  static GuiPass* Find();

  // What the last pass drew, in drawing order, and how many passes ran.
  const std::vector<GuiWidget>& widgets() const { return widgets_; }
  int passCount() const { return passCount_; }
  // Text for the focused text field, delivered in the next pass.
  void QueueText(std::string utf8);

  // Inside a pass only (the GUI calls); InvalidOperationException outside one.
  static detail::GuiFrame& CurrentFrame();

 protected:
  void OnDestroying() override;

 private:
  friend class GuiBehaviour;
  struct Batch {
    std::size_t list = 0;  // index into vertexLists_
    std::vector<int> indices;
    PixelRect clip;
  };

  void Add(GuiBehaviour* behaviour);
  void RunPass();
  void FeedInput();
  void EnsureFonts();
  void RunBehaviour(GuiBehaviour& behaviour);
  void KeepDrawLists();
  void DrawOverlay(DrawContext& context) const;

  ImGuiContext* context_ = nullptr;
  FrameHookId hook_ = 0;
  std::vector<Ref<GuiBehaviour>> behaviours_;  // creation order
  std::vector<ImFont*> fonts_;
  std::uint64_t fontGeneration_ = 0;
  bool fontsBuilt_ = false;
  Ref<Texture2D> atlas_;
  std::string queuedText_;
  std::vector<GuiWidget> widgets_;
  std::unique_ptr<detail::GuiFrame> frame_;
  bool inPass_ = false;
  int passCount_ = 0;
  std::vector<std::vector<RasterVertex>> vertexLists_;
  std::vector<Batch> batches_;
};

}  // namespace kova::platform
