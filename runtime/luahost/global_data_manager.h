// GlobalDataManager: the main-thread identity and the game-server clock, read from the integer
// field "serverTime" of the scripts' global table "GlobalData". Thread ids are small numbers
// this process hands out (1 for the first thread asking). IsMainThread may be asked from any
// thread; the rest is main-thread only.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>

#include "platform/lua/reference.h"

namespace kova {

class GlobalDataManager {
 public:
  static bool IsEngineEditor();
  // "GlobalData.serverTime"; 0 while there is no such table (looked up again at the next call).
  static std::int32_t GetServerTime();
  static void MarkMainThread();
  static bool IsMainThread();
  static std::int32_t mainThreadID() { return _mainThreadID.load(std::memory_order_relaxed); }
  static void SetmainThreadID(std::int32_t id) { _mainThreadID.store(id, std::memory_order_relaxed); }
  // This thread's id as IsMainThread compares it.
  static std::int32_t CurrentThreadId();
  // Drops the cached "GlobalData" reference (a client destroyed, the game entry's teardown).
  static void Dispose();

 private:
  inline static std::atomic<std::int32_t> _mainThreadID{0};
  inline static std::optional<platform::LuaTable> _globalData;
};

}  // namespace kova
