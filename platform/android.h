// The platform's Android kind: calls into Java classes by name (java_object.h) and the
// simulated Java side that answers them, records them and sends engine messages back to a
// named scene object (java_side.h). Off Android there is no Java side: every class raises.
#pragma once

#include "platform/android/java_object.h"
#include "platform/android/java_side.h"
