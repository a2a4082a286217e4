// One Lua state (LuaJIT) opened for the client: the standard libraries, the binding's core
// (object table, value types, IsNull, print to the print hook, require/dofile/loadfile through
// the script reader, "cjson" and "cjson.safe" in package.preload), ready for the layers'
// BindLua. Main thread only. Closing it turns every reference and delegate left behind inert.
// Its heap is bounded by Limits().luaHeapBytes, read when it opens: an allocation past that is
// Lua's "not enough memory" error. Scripts get no native code (see OpenScriptLoader).
#pragma once

#include <lua.hpp>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/lua/object_table.h"
#include "platform/lua/reference.h"

namespace kova::platform {

class LuaState {
 public:
  LuaState();
  ~LuaState();
  LuaState(const LuaState&) = delete;
  LuaState& operator=(const LuaState&) = delete;

  lua_State* L() const { return L_; }
  LuaObjectTable& ObjectTable();

  // Runs a chunk; a Lua error (the parser's included) raises LuaException.
  void DoString(std::string_view code, const std::string& chunkName = "=chunk");
  // Runs the script the reader gives for `name` ("Main", "A/B"); a missing script raises
  // LuaException showing the reader's path.
  void DoFile(const std::string& name);

  // The function or table at a dotted global name ("Main.main", "GlobalData"), read raw; none
  // when a step is missing or not a table, each miss reported through the info hook.
  std::optional<LuaFunction> GetFunction(std::string_view dottedName) const;
  std::optional<LuaTable> GetTable(std::string_view dottedName) const;
  // The same lookups without the report.
  std::optional<LuaFunction> FindFunction(std::string_view dottedName) const;
  std::optional<LuaTable> FindTable(std::string_view dottedName) const;

  // The traceback of the running thread from `level` (1: the function running now).
  std::string Traceback(std::string_view message = {}, int level = 1) const;
  // Forgets the delegates that were dropped (after a scene load); returns how many live on.
  std::size_t RefreshDelegates();
  // A full collection; the memory in use in KB.
  void Collect();
  double MemoryKB() const;
  // The bytes the state's allocator holds for it.
  std::size_t HeapBytes() const;
  // The states open now, in the order they were opened (the memory counters read them).
  static const std::vector<LuaState*>& OpenStates();

 private:
  // Pushes the value at the dotted name, or nothing (returns false).
  bool PushDotted(std::string_view dottedName) const;

  struct Heap;
  std::unique_ptr<Heap> heap_;  // outlives the state, which frees through it as it closes
  lua_State* L_ = nullptr;
  std::unique_ptr<lua::detail::Context> c_;
};

}  // namespace kova::platform
