#include "platform/lua/edge.h"

#include <fmt/format.h>

#include "platform/lua/lua_exception.h"

namespace kova::platform::lua::detail {
namespace {

// Restores the context's current thread on every way out of a bound call, a Lua error
// passing through included.
class CurrentThread {
 public:
  CurrentThread(Context& c, lua_State* L) : c_(c), outer_(c.current) {
    c.current = L;
    ++c.depth;
  }
  ~CurrentThread() {
    c_.current = outer_;
    --c_.depth;
  }
  CurrentThread(const CurrentThread&) = delete;
  CurrentThread& operator=(const CurrentThread&) = delete;

 private:
  Context& c_;
  lua_State* outer_;
};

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

// Runs the entry; on a C++ exception leaves the Lua error message on the stack and returns -1.
// Every C++ object of the call lives in this frame and is gone before Dispatch raises.
[[gnu::noinline]] int RunEntry(lua_State* L, Entry& entry) {
  CurrentThread scope(*entry.ctx, L);
  const int top = lua_gettop(L);
  try {
    const int results = entry.Run(L, top);
    if (results < 0 || lua_gettop(L) != top + results) {
      throw InvalidOperationException(fmt::format("stack unbalanced by {}", lua_gettop(L) - top - results));
    }
    return results;
  } catch (const ArgumentMismatch& mismatch) {
    PushError(L, fmt::format("bad {} to '{}' ({})", Subject(entry, mismatch.index), entry.name, mismatch.Message()));
  } catch (const Exception& e) {
    PushError(L, Prefixed(entry, e.Message().c_str()));
  } catch (const std::exception& e) {
    PushError(L, Prefixed(entry, e.what()));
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

int Dispatch(lua_State* L) {
  auto* entry = static_cast<Entry*>(lua_touserdata(L, lua_upvalueindex(1)));
  const int results = RunEntry(L, *entry);
  return results >= 0 ? results : lua_error(L);
}

Entry& PushEntry(lua_State* L, std::unique_ptr<Entry> entry) {
  Entry& kept = *entry;
  kept.ctx->entries.push_back(std::move(entry));
  lua_pushlightuserdata(L, &kept);
  lua_pushcclosure(L, Dispatch, 1);
  return kept;
}

void PushMessageHandler(lua_State* L, Context& c) { PushEntry(L, std::make_unique<MessageHandler>(c)); }

std::string ErrorText(lua_State* L, int index) {
  const int type = lua_type(L, index);
  if (type == LUA_TSTRING || type == LUA_TNUMBER) {
    std::size_t length = 0;
    const char* text = lua_tolstring(L, index, &length);
    return std::string(text, length);
  }
  return fmt::format("(error object is a {} value)", lua_typename(L, type));
}

void CallFrame::PushHandler() {
  // At the top level of the main thread, on an empty stack, the handler is put at index 1 and
  // left standing there for the calls that follow.
  const bool standing = c_.depth == 0 && L_ == c_.main && base_ == 0;
  lua_rawgeti(L_, LUA_REGISTRYINDEX, c_.messageHandler);
  handler_ = lua_gettop(L_);
  pushed_ = standing ? 0 : 1;
  base_ = handler_;
}

void CallFrame::Raise(int status) {
  std::string message = ErrorText(L_, -1);
  std::string traceback = status == LUA_ERRRUN ? std::move(c_.traceback) : std::string();
  c_.traceback.clear();
  Restore();
  throw LuaException(std::move(message), std::move(traceback));
}

}  // namespace kova::platform::lua::detail
