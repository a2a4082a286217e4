// A call a template stores by name: the object it goes to, the registered component type on
// that object (empty: the object itself) and a method of that type taking no arguments, run
// through the type registry. Templates list them in event fields (ClickCalls), so authored
// screens can call components that have no script binding. Main thread.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/object.h"

namespace kova::platform {

struct PersistentCall {
  Ref<GameObject> target;
  std::string component;  // a registered component type name, or empty for the object
  std::string method;
};

// Runs each call in order. A call whose object is gone, whose object lacks the component, or
// whose type has no such method taking no arguments writes one engine-console warning naming
// it and is passed over; a method that throws is reported to the console and the next one
// still runs.
void InvokePersistentCalls(const std::vector<PersistentCall>& calls);

}  // namespace kova::platform
