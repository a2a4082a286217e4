// Layout rebuilds: rects whose layout changed are queued and laid out once in the engine's
// render step, before the graphics rebuild; ForceRebuildLayoutImmediate lays one out at once.
// Marks made while a pass runs are ignored: a pass does not queue itself again. Main thread.
#pragma once

namespace kova::platform {

class RectTransform;

class LayoutRebuilder {
 public:
  // A pass computes every layout element's input (children before parents), then lets every
  // controller set sizes (parents before children, self controllers first on each object),
  // horizontally and then vertically.
  static void ForceRebuildLayoutImmediate(RectTransform& layoutRoot);
  // Queues the layout root of `rect`: the topmost of the unbroken chain of parents that hold a
  // layout group, or `rect` itself when none does; nothing when that root has no layout
  // controller.
  static void MarkLayoutForRebuild(RectTransform& rect);
  static bool IsRebuildingLayout();
};

}  // namespace kova::platform
