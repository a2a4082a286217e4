// The foundation library's public headers: logger, frame loop and thread queues, byte buffer,
// keys and named callbacks, generic containers and the resource data scrambler.
#pragma once

#include "foundation/asyn_queue.h"
#include "foundation/byte_array.h"
#include "foundation/c_log_witer.h"
#include "foundation/callback.h"
#include "foundation/containers/keyed_priority_queue.h"
#include "foundation/containers/object_pool.h"
#include "foundation/containers/priority_queue.h"
#include "foundation/containers/stream_buffer.h"
#include "foundation/encrypt.h"
#include "foundation/glog.h"
#include "foundation/key.h"
#include "foundation/log_level.h"
#include "foundation/loop_manager.h"
#include "foundation/memory_stream.h"
#include "foundation/safe_queue.h"
#include "foundation/timer_data.h"
