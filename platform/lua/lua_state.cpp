/*
 * Opens, runs and closes a Lua state whose memory goes through a counting allocator with a fixed
 * limit. The constructor builds the context first, because the message handler, object table,
 * class registry and libraries all take it. Chunks run through a CallFrame, while lookups walk the
 * globals raw and hand back references. The context's token is shared with holders that may
 * outlive the state, and a null ctx in it tells them that the state has closed.
 */
#include "platform/lua/lua_state.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>

#include "platform/core/limits.h"
#include "platform/lua/class_registry.h"
#include "platform/lua/core_library.h"
#include "platform/lua/delegate.h"
#include "platform/lua/edge.h"
#include "platform/lua/ffi_members.h"
#include "platform/lua/lua_binding.h"
#include "platform/lua/lua_exception.h"
#include "platform/lua/script_loader.h"

namespace kova::platform {

using lua::detail::Context;

namespace lua::detail {

Context::Context(lua_State* L)
    : main(L), thread(ThisThread()), current(L), token(std::make_shared<StateToken>()) {
  // The token is a separate shared allocation, so a holder such as LuaLooper can still test ctx
  // after this context is destroyed.
  token->ctx = this;
  lua_pushlightuserdata(L, &kContextKey);
  lua_pushlightuserdata(L, this);
  lua_rawset(L, LUA_REGISTRYINDEX);
}

Context::~Context() = default;

}  // namespace lua::detail

namespace {

void DeclareReferenceClasses() {
  static std::once_flag once;
  // Several states may open in one process, but the classes are declared once for all of them.
  std::call_once(once, [] {
    DeclareClass<LuaReference>("LuaReference");
    DeclareClass<LuaTable, LuaReference>("LuaTable");
    DeclareClass<LuaFunction, LuaReference>("LuaFunction");
  });
}

// Main thread only, as the states are.
std::vector<LuaState*>& openStates() {
  static std::vector<LuaState*> states;
  return states;
}

}  // namespace

// The state's allocator: the heap's bytes in use and its limit. A request that would pass the
// limit fails, which Lua raises as "not enough memory"; shrinking and freeing always succeed.
struct LuaState::Heap {
  std::size_t used = 0;
  std::size_t limit = 0;

  static void* Allocate(void* self, void* block, std::size_t oldSize, std::size_t newSize) {
    auto& heap = *static_cast<Heap*>(self);
    if (block == nullptr) oldSize = 0;  // then oldSize is the type of the object made
    if (newSize == 0) {
      std::free(block);
      heap.used -= oldSize;
      return nullptr;
    }
    // Only the growth counts against the limit. With limit 100 and used 90, growing a block from
    // 20 to 35 asks for 15 where 10 remain, so it fails. The min keeps the unsigned subtraction
    // from wrapping if used is ever above the limit: the remainder is then 0.
    if (newSize > oldSize && newSize - oldSize > heap.limit - std::min(heap.limit, heap.used)) return nullptr;
    // With a null block this acts as malloc. On failure the old block stays valid, so used is
    // changed only after success.
    void* moved = std::realloc(block, newSize);
    if (moved == nullptr) return nullptr;
    heap.used = heap.used - oldSize + newSize;
    return moved;
  }
};

LuaState::LuaState() : heap_(std::make_unique<Heap>()) {
  DeclareReferenceClasses();
  // Set before lua_newstate, which already allocates through the heap: with the limit still 0, its
  // first request would be refused.
  heap_->limit = static_cast<std::size_t>(Limits().luaHeapBytes);
  L_ = lua_newstate(&Heap::Allocate, heap_.get());
  if (L_ == nullptr) throw InvalidOperationException("The Lua state could not be opened (out of memory)");
  try {
    luaL_openlibs(L_);
    c_ = std::make_unique<Context>(L_);
    lua::detail::PushMessageHandler(L_, *c_);
    // The pointer is read while the handler is still on the stack, as luaL_ref pops it on the next
    // line.
    c_->messageHandlerPointer = lua_topointer(L_, -1);
    c_->messageHandler = luaL_ref(L_, LUA_REGISTRYINDEX);
    c_->objects = std::make_unique<LuaObjectTable>(L_, *c_);
    c_->classes = std::make_unique<lua::detail::ClassRegistry>(L_, *c_);
    lua::detail::OpenCoreLibrary(L_, *c_);
    lua::detail::OpenFfiMembers(L_, *c_);  // before the script loader takes ffi away
    lua::detail::OpenScriptLoader(L_, *c_);
    lua::detail::RegisterCJson(L_);
  } catch (...) {
    // The destructor does not run when a constructor throws, so the state is closed here. The
    // members are destroyed only after this block, so lua_close can still free through heap_. c_
    // is tested because luaL_openlibs or the context itself may be what failed.
    if (c_) c_->token->ctx = nullptr;
    lua_close(L_);
    throw;
  }
  // Added last, so a state that failed to open is not listed.
  openStates().push_back(this);
}

LuaState::~LuaState() {
  std::erase(openStates(), this);
  // Cleared before closing, so token holders already see a closed state while finalisers run. c_
  // and heap_ are destroyed after this body, which keeps the object table and the allocator usable
  // during lua_close.
  c_->token->ctx = nullptr;
  // Finalisers run inside: each object userdata releases its share.
  lua_close(L_);
}

LuaObjectTable& LuaState::ObjectTable() { return *c_->objects; }

void LuaState::DoString(std::string_view code, const std::string& chunkName) {
  lua::detail::CallFrame frame(*c_);
  // A non-zero status means the chunk did not load and goes to Raise; otherwise the compiled chunk
  // is on the stack for Call.
  if (const int status = luaL_loadbuffer(frame.L(), code.data(), code.size(), chunkName.c_str())) frame.Raise(status);
  frame.Call(0, 0);
  frame.Drop(0);
}

void LuaState::DoFile(const std::string& name) {
  lua::detail::CallFrame frame(*c_);
  frame.Mark();
  std::string path;
  std::string error;
  if (lua::detail::LoadScript(frame.L(), name, path, error) != lua::detail::LoadResult::Loaded) {
    frame.Restore();
    // The chunk has not run at this point, so the traceback is empty.
    throw LuaException(error, {});
  }
  frame.Call(0, 0);
  frame.Drop(0);
}

bool LuaState::PushDotted(std::string_view dottedName) const {
  lua_State* L = c_->current;
  // One value stays on the stack throughout, each step replacing the table it was read from. For
  // "Main.main" that is the globals, then Main, then main.
  lua_pushvalue(L, LUA_GLOBALSINDEX);
  while (true) {
    const std::size_t dot = dottedName.find('.');
    const std::string_view part = dottedName.substr(0, dot);
    lua_pushlstring(L, part.data(), part.size());
    lua_rawget(L, -2);
    lua_remove(L, -2);
    // The last value is not checked: a missing final name leaves nil and still returns true, so
    // callers must test the type. Only the steps before it have to be tables.
    if (dot == std::string_view::npos) return true;
    if (!lua_istable(L, -1)) {
      lua_pop(L, 1);
      return false;
    }
    dottedName.remove_prefix(dot + 1);
  }
}

std::optional<LuaFunction> LuaState::FindFunction(std::string_view dottedName) const {
  lua_State* L = c_->current;
  lua::detail::StackTop restore(L);
  if (!PushDotted(dottedName) || lua_type(L, -1) != LUA_TFUNCTION) return std::nullopt;
  return lua::detail::MakeReference<LuaFunction>(*c_, L, -1);
}

std::optional<LuaTable> LuaState::FindTable(std::string_view dottedName) const {
  lua_State* L = c_->current;
  lua::detail::StackTop restore(L);
  if (!PushDotted(dottedName) || lua_type(L, -1) != LUA_TTABLE) return std::nullopt;
  return lua::detail::MakeReference<LuaTable>(*c_, L, -1);
}

std::optional<LuaFunction> LuaState::GetFunction(std::string_view dottedName) const {
  auto found = FindFunction(dottedName);
  if (!found) LuaBinding::Info(fmt::format("Lua function \"{}\" not found", dottedName));
  return found;
}

std::optional<LuaTable> LuaState::GetTable(std::string_view dottedName) const {
  auto found = FindTable(dottedName);
  if (!found) LuaBinding::Info(fmt::format("Lua table \"{}\" not found", dottedName));
  return found;
}

std::string LuaState::Traceback(std::string_view message, int level) const {
  lua_State* L = c_->current;
  lua::detail::StackTop restore(L);
  const std::string text(message);
  // The message is copied to a string first because a string_view need not end in a null
  // character. A null message leaves out the heading line that an empty string would add.
  luaL_traceback(L, L, message.empty() ? nullptr : text.c_str(), level);
  std::size_t length = 0;
  const char* traceback = lua_tolstring(L, -1, &length);
  return std::string(traceback, length);
}

std::size_t LuaState::RefreshDelegates() {
  c_->delegatesAfterSweep = lua::detail::SweepDelegates(*c_);
  return c_->delegatesAfterSweep;
}

void LuaState::Collect() { lua_gc(c_->current, LUA_GCCOLLECT, 0); }

std::size_t LuaState::HeapBytes() const { return heap_->used; }

const std::vector<LuaState*>& LuaState::OpenStates() { return openStates(); }

double LuaState::MemoryKB() const {
  // LUA_GCCOUNT gives whole kilobytes and LUA_GCCOUNTB the bytes left over: 2560 bytes read as 2 +
  // 512 / 1024.0 = 2.5.
  return lua_gc(c_->current, LUA_GCCOUNT, 0) + lua_gc(c_->current, LUA_GCCOUNTB, 0) / 1024.0;
}

}  // namespace kova::platform
