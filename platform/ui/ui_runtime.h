// Inside the UI layer: its state for one engine (the enabled canvases, the graphics of each
// canvas, the layout and rebuild queues, the rect masks and what they clip, the drawing order,
// running fades and the render-step hook), kept on a hidden engine object so that every new
// engine starts with a fresh one. Not for callers outside platform/ui.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/engine.h"

namespace kova::platform {
class Canvas;
class Graphic;
class MaskableGraphic;
class RectMask2D;
class RectTransform;
}

namespace kova::platform::detail {

class UiRuntime final : public Object {
 public:
  UiRuntime();

  // The running engine's, made (with its render-step hook) on first use.
  static UiRuntime& Get();
  // Null when none was made yet: for leaving paths (disable, destroy) that must not make one.
  static UiRuntime* Find();

  // The UI's part of the render step: root canvas rects, layout, clipping, graphic rebuilds,
  // fades.
  void RunRenderStep();
  // The same, once per frame: the render-step hook and drawing (which may come first, or
  // before any frame) call this; Canvas::ForceUpdateCanvases runs the step itself.
  void RunRenderStepOnce();

  void AddCanvas(Canvas& canvas);
  void RemoveCanvas(Canvas& canvas);
  // Enabled canvases in the order they were enabled; destroyed ones are left out.
  std::vector<Canvas*> Canvases() const;
  // The active root canvases in hierarchy order (scenes, then sibling indices from the root).
  std::vector<Canvas*> RootCanvasesInHierarchyOrder() const;

  // The graphics that belong to a canvas, in no particular order; dead ones may be among them.
  void RegisterGraphic(Graphic& graphic, Canvas& canvas);
  void UnregisterGraphic(Graphic& graphic);
  const std::vector<Ref<Graphic>>& GraphicsOf(const Canvas& canvas);

  void QueueLayout(RectTransform& layoutRoot);
  void QueueRebuild(Graphic& graphic);
  void AddRectMask(RectMask2D& mask);
  void RemoveRectMask(RectMask2D& mask);
  void StartFade(Graphic& graphic);

  // The drawing order changed (a graphic or canvas came or went, children moved).
  void MarkDepthDirty() { depthDirty_ = true; }
  // Gives every registered graphic its depth again when the order changed.
  void RefreshDepths();

 protected:
  void OnDestroying() override;

 private:
  // Depth-first from `node`: each registered graphic's depth.
  static void AssignDepths(Transform& node, int& next);
  void RunLayout();
  // Every rect mask clips the maskable graphics below it (up to a sorting canvas), nested
  // masks narrowing the rectangle; graphics no mask reaches any more lose their clipping.
  void RunClipping();
  // An enabled rect mask above `t` (below any sorting canvas): that one clips `t`'s subtree.
  static bool HasOuterRectMask(const Transform& t);
  // `first`: `node` holds the mask the walk starts from, whose rect becomes `clip`.
  void ClipBelow(Transform& node, const Matrix4x4& parentToCanvas, Rect clip, bool first);

  FrameHookId hook_ = 0;
  std::vector<Ref<Canvas>> canvases_;
  std::unordered_map<int, std::vector<Ref<Graphic>>> graphics_;  // by canvas instance id
  std::vector<Ref<RectTransform>> layoutQueue_;
  std::vector<Ref<Graphic>> rebuildQueue_;
  std::vector<Ref<RectMask2D>> rectMasks_;
  std::vector<Ref<MaskableGraphic>> clipped_;
  std::uint64_t clipPass_ = 0;
  std::vector<Ref<Graphic>> fading_;
  bool depthDirty_ = true;
  int lastStepFrame_ = -1;  // Time::frameCount() of the last RunRenderStepOnce
};

}  // namespace kova::platform::detail
