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
  // For each of GraphicsOf(canvas), at the same place: a box on the screen plane (x, y) around
  // the graphic's world corners, a little wider than they are, so that a ray cast along the
  // screen's axis passes over the graphics its point is outside of before any exact test.
  // Worked out again only when something moved or the canvas's graphics changed.
  const std::vector<Rect>& ScreenBoxesOf(const Canvas& canvas);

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
  // Drops the entries of graphics that are gone, numbering the rest again.
  void DropDeadGraphics(std::vector<Ref<Graphic>>& list);
  // Depth-first from `node`: each registered graphic's depth.
  static void AssignDepths(Transform& node, int& next);
  void RunLayout();
  // Every rect mask clips the maskable graphics below it (up to a sorting canvas), nested
  // masks narrowing the rectangle; graphics no mask reaches any more lose their clipping.
  // Worked from what changed (ui_clipping.cpp): the nodes below each mask are listed again
  // only when the hierarchy changed, the rectangles only when something moved, and a frame
  // where nothing changed costs two compares.
  void RunClipping();
  // The clip trees from the hierarchy as it is now.
  void ListClipTrees();
  // Every clip tree's rectangles from the transforms and rects as they are now.
  void ClipListed();

  // What one mask that no other mask clips reaches: the nodes its walk goes through, depth
  // first, each with what it holds that takes part.
  struct ClipNode {
    const Transform* node = nullptr;
    int parent = -1;  // index among the tree's nodes; -1 for the mask's own node
    const RectTransform* rect = nullptr;
    int masks = 0;     // the node's enabled rect masks (it is a RectTransform when > 0)
    int graphicsBegin = 0;  // its clippable graphics: clipGraphics_[graphicsBegin, graphicsEnd)
    int graphicsEnd = 0;
  };
  struct ClipTree {
    const Transform* maskParent = nullptr;       // may be null
    const Transform* rootCanvas = nullptr;
    std::vector<ClipNode> nodes;
  };
  // Lists `node` and what is below it into `tree`, as the walk that clips it goes.
  void ListClipNodes(ClipTree& tree, const Transform& node, int parent, bool start);

  FrameHookId hook_ = 0;
  std::vector<Ref<Canvas>> canvases_;
  std::unordered_map<int, std::vector<Ref<Graphic>>> graphics_;  // by canvas instance id
  std::uint64_t graphicsChanges_ = 0;  // moves on when any canvas's list of graphics changes
  std::uint64_t deadCheckedAt_ = 0;    // detail::sceneChanges.structure when dead entries were dropped
  struct ScreenBoxes {
    std::uint64_t placement = 0;  // detail::sceneChanges.placement when worked out
    std::uint64_t graphics = 0;   // graphicsChanges_ then
    std::vector<Rect> boxes;
  };
  std::unordered_map<int, ScreenBoxes> screenBoxes_;  // by canvas instance id
  std::vector<Ref<RectTransform>> layoutQueue_;
  std::vector<Ref<Graphic>> rebuildQueue_;
  std::vector<Ref<RectMask2D>> rectMasks_;
  std::vector<Ref<MaskableGraphic>> clipped_;
  std::uint64_t clipPass_ = 0;
  std::vector<ClipTree> clipTrees_;
  std::vector<MaskableGraphic*> clipGraphics_;  // live while the structure count stands
  std::uint64_t clipStructure_ = 0;  // detail::sceneChanges when the trees were listed
  std::uint64_t clipPlacement_ = 0;  // and when the rectangles were worked out
  std::vector<Ref<Graphic>> fading_;
  bool depthDirty_ = true;
  int lastStepFrame_ = -1;  // Time::frameCount() of the last RunRenderStepOnce
};

}  // namespace kova::platform::detail
