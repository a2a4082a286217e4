// Inside the binding: the data of one Lua state that every bound C function reaches (through
// its upvalue), and the entries those functions run. Used by the binding's templates; not an
// interface for other code. Main thread only.
#pragma once

#include <lua.hpp>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace kova::platform {
class LuaObjectTable;
}

namespace kova::platform::lua::detail {

struct Context;
class ClassRegistry;
class DelegateCore;

// Shared by the state and everything that outlives it (references, delegates): `ctx` is null
// once the state is closed, so they turn inert instead of touching a freed state.
struct StateToken {
  Context* ctx = nullptr;
};

// What one bound C function runs. The context owns every entry; the function's only upvalue
// is a light userdata pointing at it.
class Entry {
 public:
  Entry(Context& c, std::string name) : ctx(&c), name(std::move(name)) {}
  virtual ~Entry() = default;
  // Pushes the results and returns their count; failures are C++ exceptions (edge.h). `top`
  // is the stack's top on entry: the argument count.
  virtual int Run(lua_State* L, int top) = 0;
  // The argument position a script sees for a stack index (self is not counted).
  virtual int Position(int stackIndex) const { return stackIndex; }

  Context* ctx;
  std::string name;  // "ByteArray.WriteInt": the prefix of its error messages
};

enum class ValueType { Vector2, Vector3, Vector4, Quaternion, Color, Rect };
inline constexpr int kValueTypeCount = 6;

struct Context {
  explicit Context(lua_State* L);
  ~Context();

  lua_State* main;
  const void* thread;  // ThisThread() of the thread that opened the state
  // The thread of the innermost bound call running now (a coroutine's, say), else `main`:
  // calls from C++ into the scripts run on it.
  lua_State* current;
  int depth = 0;  // bound calls running now
  std::shared_ptr<StateToken> token;
  std::unique_ptr<LuaObjectTable> objects;
  std::unique_ptr<ClassRegistry> classes;
  std::vector<std::unique_ptr<Entry>> entries;
  // Lua functions made into delegates, by function, so one function is one delegate.
  std::unordered_map<const void*, std::weak_ptr<DelegateCore>> delegates;
  std::size_t delegatesAfterSweep = 0;
  int routines = 0;  // script routines started and not yet ended (routines.h)

  int messageHandler = LUA_NOREF;  // registry references
  const void* messageHandlerPointer = nullptr;
  int valueTypeMeta[kValueTypeCount] = {};
  std::string traceback;  // taken by the message handler at the last error
};

// A mark of the calling thread, cheaper to take than its id.
inline const void* ThisThread() {
  static thread_local const char mark = 0;
  return &mark;
}

// The context of the state `L` belongs to (any of its threads).
Context& ContextOf(lua_State* L);

// Pushes a C function that runs `entry` through the edge (`dispatch`: Dispatch, or a
// DispatchAs<E> for an entry of type E); the context keeps the entry.
int Dispatch(lua_State* L);
Entry& PushEntry(lua_State* L, std::unique_ptr<Entry> entry, lua_CFunction dispatch = Dispatch);

// A light userdata key whose address marks the binding's own slots in tables.
inline char kContextKey;

}  // namespace kova::platform::lua::detail
