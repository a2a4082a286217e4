// The foundation library's public headers: logger, frame loop and thread queues, byte buffer,
// keys and named callbacks, the seams into boot, singletons and guarded calls, general helpers,
// the value-object filler, file, archive and JSON helpers, the configuration store, the
// dispatcher, generic containers, the resource data scrambler, the start-up bundle loader,
// routine host and type lookup, the signed router address, time stamp, MD5 and start-up
// language table, and the engine tools of KvEngine.Tools.
#pragma once

#include "foundation/array_util.h"
#include "foundation/assembly_loader.h"
#include "foundation/asyn_queue.h"
#include "foundation/boot_services.h"
#include "foundation/byte_array.h"
#include "foundation/c_log_witer.h"
#include "foundation/callback.h"
#include "foundation/containers/keyed_priority_queue.h"
#include "foundation/containers/object_pool.h"
#include "foundation/containers/priority_queue.h"
#include "foundation/containers/stream_buffer.h"
#include "foundation/coroutine_util.h"
#include "foundation/dispatcher.h"
#include "foundation/encrypt.h"
#include "foundation/file_utils.h"
#include "foundation/function_util.h"
#include "foundation/game_object_util_plugin.h"
#include "foundation/glog.h"
#include "foundation/json_util.h"
#include "foundation/key.h"
#include "foundation/kv_engine_tools/asyn_queue.h"
#include "foundation/kv_engine_tools/basic_tools.h"
#include "foundation/kv_engine_tools/geometry_util.h"
#include "foundation/lang_util_first.h"
#include "foundation/log_level.h"
#include "foundation/loop_manager.h"
#include "foundation/md5_util.h"
#include "foundation/memory_stream.h"
#include "foundation/safe_queue.h"
#include "foundation/signing_settings.h"
#include "foundation/simple_load_ab_res.h"
#include "foundation/single.h"
#include "foundation/system_config.h"
#include "foundation/time_util.h"
#include "foundation/timer_data.h"
#include "foundation/type_convert_util.h"
#include "foundation/url_util.h"
#include "foundation/vo_util.h"
#include "foundation/zip.h"

struct lua_State;

namespace kova::foundation {

// Adds the layer's components and records to the type registry; the host and the test mains
// call every layer's RegisterTypes once at start-up, in layer order, on the main thread.
void RegisterTypes();
// Binds the layer's script-facing classes (GLog with LogLevel and LogShowType, ByteArray with
// its MemoryStream, SystemConfig, UrlUtil) into a state; called after the platform's BindLua,
// in layer order, by the script runner and the Lua host's bind step.
void BindLua(lua_State* L);

}  // namespace kova::foundation
