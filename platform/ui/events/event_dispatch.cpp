/*
 * Decides which components may receive an event and logs what a handler throws.
 */
#include "platform/ui/events/event_dispatch.h"

#include "platform/console.h"

namespace kova::platform::detail {

bool IsEventReceiver(const Component* component) {
  // Comes first because the checks below go through the component's object.
  if (component == nullptr || !component->IsAlive() || component->IsDestroying()) return false;
  if (!component->gameObject()->activeInHierarchy()) return false;
  if (const auto* behaviour = dynamic_cast<const Behaviour*>(component)) return behaviour->enabled();
  return true;
}

void ReportHandlerFailure() noexcept { Console::ReportCurrentException(); }

}  // namespace kova::platform::detail
