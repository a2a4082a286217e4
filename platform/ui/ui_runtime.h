// Inside the UI layer: its state for one engine (the enabled canvases, the render-step hook),
// kept on a hidden engine object so that every new engine starts with a fresh one. Not for
// callers outside platform/ui.
#pragma once

#include <vector>

#include "platform/engine.h"

namespace kova::platform {
class Canvas;
}

namespace kova::platform::detail {

class UiRuntime final : public Object {
 public:
  UiRuntime();

  // The running engine's, made (with its render-step hook) on first use.
  static UiRuntime& Get();
  // Null when none was made yet: for leaving paths (disable, destroy) that must not make one.
  static UiRuntime* Find();

  // The UI's part of the render step: root canvas rects, layout, clipping, graphic rebuilds.
  void RunRenderStep();

  void AddCanvas(Canvas& canvas);
  void RemoveCanvas(Canvas& canvas);
  // Enabled canvases in the order they were enabled; destroyed ones are left out.
  std::vector<Canvas*> Canvases() const;

 protected:
  void OnDestroying() override;

 private:
  FrameHookId hook_ = 0;
  std::vector<Ref<Canvas>> canvases_;
};

}  // namespace kova::platform::detail
