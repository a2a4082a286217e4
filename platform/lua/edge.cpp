#include "platform/lua/edge.h"

#include <fmt/format.h>

#include <type_traits>

#include "platform/lua/class_registry.h"
#include "platform/lua/lua_exception.h"

namespace kova::platform::lua::detail {
namespace {

std::string Subject(const Entry& entry, int index) {
  const int position = entry.Position(index);
  if (position == 0) return "self";
  if (position < 0) return "value";
  return fmt::format("argument #{}", position);
}

void PushError(lua_State* L, const std::string& message) {
  luaL_where(L, 1);
  lua_pushlstring(L, message.data(), message.size());
  lua_concat(L, 2);
}

std::string Prefixed(const Entry& entry, const char* message) {
  return entry.name.empty() ? std::string(message) : entry.name + ": " + message;
}

}  // namespace

// Out of line, so that the bound call's own frame stays small.
void PushCurrentError(lua_State* L, const Entry& entry) {
  try {
    throw;
  } catch (const ArgumentMismatch& mismatch) {
    PushError(L, fmt::format("bad {} to '{}' ({})", Subject(entry, mismatch.index), entry.name, mismatch.Message()));
  } catch (const Exception& e) {
    PushError(L, Prefixed(entry, e.Message().c_str()));
  } catch (const std::exception& e) {
    PushError(L, Prefixed(entry, e.what()));
  }
}

namespace {

[[gnu::cold, gnu::noinline]] void Unbalanced(int by) {
  throw InvalidOperationException(fmt::format("stack unbalanced by {}", by));
}

[[gnu::cold, gnu::noinline]] void TooDeep() {
  throw InvalidOperationException(
      fmt::format("C stack overflow: more than {} nested calls between Lua and C++", kMaxNestedCalls));
}

// The message handler runs while an error unwinds, the bound's own error included: never refused.
class MessageHandler;

// Runs the entry; on a C++ exception leaves the Lua error message on the stack and returns -1.
// Every C++ object of the call lives in this frame and is gone before Dispatch raises. E is
// the entry's type where the caller knows it (a final class: no virtual call).
template <class E>
[[gnu::noinline]] int RunEntry(lua_State* L, E& entry) {
  CurrentThread scope(*entry.ctx, L);
  const int top = lua_gettop(L);
  try {
    if constexpr (!std::is_same_v<E, MessageHandler>) {
      if (entry.ctx->depth > kMaxNestedCalls) [[unlikely]] TooDeep();
    }
    const int results = entry.Run(L, top);
    if (const int by = lua_gettop(L) - top - results; results < 0 || by != 0) [[unlikely]] Unbalanced(by);
    return results;
  } catch (...) {
    PushCurrentError(L, entry);
  }
  return -1;
}

class MessageHandler final : public Entry {
 public:
  explicit MessageHandler(Context& c) : Entry(c, {}) {}
  int Run(lua_State* L, int top) override {
    ctx->traceback.clear();
    luaL_traceback(L, L, nullptr, 1);
    std::size_t length = 0;
    const char* text = lua_tolstring(L, -1, &length);
    ctx->traceback.assign(text, length);
    lua_pop(L, 1);
    const std::string message = ErrorText(L, 1);
    lua_pushlstring(L, message.data(), message.size());
    return 1;
  }
};

}  // namespace

template <class E>
int DispatchTo(lua_State* L, E& entry) {
  const int results = RunEntry(L, entry);
  return results >= 0 ? results : lua_error(L);
}
template int DispatchTo<MethodEntry>(lua_State* L, MethodEntry& entry);

template <class E>
int DispatchAs(lua_State* L) {
  return DispatchTo(L, *static_cast<E*>(lua_touserdata(L, lua_upvalueindex(1))));
}
template int DispatchAs<MethodEntry>(lua_State* L);

int Dispatch(lua_State* L) { return DispatchAs<Entry>(L); }

Entry& PushEntry(lua_State* L, std::unique_ptr<Entry> entry, lua_CFunction dispatch) {
  Entry& kept = *entry;
  kept.ctx->entries.push_back(std::move(entry));
  lua_pushlightuserdata(L, &kept);
  lua_pushcclosure(L, dispatch, 1);
  return kept;
}

void PushMessageHandler(lua_State* L, Context& c) {
  PushEntry(L, std::make_unique<MessageHandler>(c), &DispatchAs<MessageHandler>);
}

std::string ErrorText(lua_State* L, int index) {
  const int type = lua_type(L, index);
  if (type == LUA_TSTRING || type == LUA_TNUMBER) {
    std::size_t length = 0;
    const char* text = lua_tolstring(L, index, &length);
    return std::string(text, length);
  }
  return fmt::format("(error object is a {} value)", lua_typename(L, type));
}

CallFrame::Placed CallFrame::PushHandler(Context& c, lua_State* L) {
  // At the top level of the main thread, on an empty stack, the handler is put at index 1 and
  // left standing there for the calls that follow.
  const int top = lua_gettop(L);
  const bool standing = c.depth == 0 && L == c.main && top == 0;
  lua_rawgeti(L, LUA_REGISTRYINDEX, c.messageHandler);
  if (standing) return Placed{1, 1, 0};
  return Placed{top, top + 1, 1};
}

void CallFrame::Raise(Context& c, lua_State* L, int status, int pushed) {
  std::string message = ErrorText(L, -1);
  std::string traceback = status == LUA_ERRRUN ? std::move(c.traceback) : std::string();
  c.traceback.clear();
  lua_pop(L, 1 + pushed);
  throw LuaException(std::move(message), std::move(traceback));
}

}  // namespace kova::platform::lua::detail
