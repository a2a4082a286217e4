// The platform core: exception kinds, run-time classes, the dynamic Value, Callable, shared
// byte arrays and the platform's main-thread queue. Every layer builds on these instead of
// defining its own.
#pragma once

#include "platform/core/bytes.h"
#include "platform/core/callable.h"
#include "platform/core/class_info.h"
#include "platform/core/exception.h"
#include "platform/core/main_thread_queue.h"
#include "platform/core/value.h"
#include "platform/math.h"
