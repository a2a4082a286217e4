// Stateless operations the widgets, the scripts and the host's presentation code share: group
// alpha and multi-touch tests. Main thread only; every object argument must be live.
#pragma once

#include "platform/engine.h"

namespace kova {

class KovaUIUtil {
 public:
  KovaUIUtil() = default;

  // The alpha `go` is seen with: the product of the alphas of the enabled group-alpha components
  // on it and its ancestors, stopping after one that ignores its parent groups. A disabled group
  // does not fade what is under it, so it is passed over like an object without one.
  static float GetGroupAlpha(platform::GameObject* go);
  // More than one touch this frame, as the engine counts them: a finger lifted in this frame
  // still counts, so the release of the second finger is still a multi-touch event.
  static bool IsMultiTouch();
};

}  // namespace kova
