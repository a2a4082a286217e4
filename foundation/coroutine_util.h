// CoroutineUtil: starts and stops routines on the routine host, the boot component held in
// SystemConfig::main(), for code that has no component of its own. Main thread only. Starting
// or stopping while there is no host raises InvalidOperationException; routines started here
// end when the host is destroyed or its object deactivated.
#pragma once

#include "platform/engine/routine.h"

namespace kova {

class CoroutineUtil {
 public:
  // Runs the routine's first step inside the call; later steps advance once per frame.
  static platform::RoutineHandle DoCoroutine(platform::Routine routine);
  // Stopping a routine that has ended, or one started on another component, does nothing.
  static void StopCoroutine(const platform::RoutineHandle& routine);
};

}  // namespace kova
