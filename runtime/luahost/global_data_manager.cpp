/*
 * Caches the scripts' clock table between calls and tells threads apart by numbers it hands out
 * itself.
 */
#include "runtime/luahost/global_data_manager.h"

#include "foundation/glog.h"
#include "runtime/luahost/lua_engine.h"

namespace kova {

bool GlobalDataManager::IsEngineEditor() { return GLog::IsEditor(); }

std::int32_t GlobalDataManager::GetServerTime() {
  // A reference that is no longer valid is looked up again, so the clock recovers after the script
  // client is replaced.
  if (!_globalData || !_globalData->IsValid()) {
    _globalData = LuaEngine::Instance()->GetTable("GlobalData");
    if (!_globalData) return 0;
  }
  return _globalData->GetInt32("serverTime");
}

void GlobalDataManager::MarkMainThread() { SetmainThreadID(CurrentThreadId()); }

// Ids start at 1 and the stored id at 0, so this is false on every thread until one is marked.
bool GlobalDataManager::IsMainThread() { return CurrentThreadId() == mainThreadID(); }

std::int32_t GlobalDataManager::CurrentThreadId() {
  static std::atomic<std::int32_t> next{1};
  thread_local const std::int32_t id = next.fetch_add(1, std::memory_order_relaxed);
  return id;
}

void GlobalDataManager::Dispose() { _globalData.reset(); }

}  // namespace kova
