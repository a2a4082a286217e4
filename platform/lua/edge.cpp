#include "platform/lua/edge.h"

#include <fmt/format.h>

#include "platform/lua/lua_exception.h"

namespace kova::platform::lua::detail {
namespace {

// Restores the context's current thread on every way out of a bound call, a Lua error
// passing through included.
class CurrentThread {
 public:
  CurrentThread(Context& c, lua_State* L) : c_(c), outer_(c.current) { c.current = L; }
  ~CurrentThread() { c_.current = outer_; }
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

// Runs the entry; on a C++ exception leaves the Lua error message on the stack and returns -1.
// Every C++ object of the call lives in this frame and is gone before Dispatch raises.
[[gnu::noinline]] int RunEntry(lua_State* L, Entry& entry) {
  std::string message;
  {
    CurrentThread scope(*entry.ctx, L);
    const int top = lua_gettop(L);
    try {
      const int results = entry.Run(L);
      if (results < 0 || lua_gettop(L) != top + results) {
        throw InvalidOperationException(fmt::format("stack unbalanced by {}", lua_gettop(L) - top - results));
      }
      return results;
    } catch (const ArgumentMismatch& mismatch) {
      message = fmt::format("bad {} to '{}' ({})", Subject(entry, mismatch.index), entry.name, mismatch.Message());
    } catch (const Exception& e) {
      message = entry.name.empty() ? e.Message() : entry.name + ": " + e.Message();
    } catch (const std::exception& e) {
      message = entry.name.empty() ? std::string(e.what()) : entry.name + ": " + e.what();
    }
  }
  luaL_where(L, 1);
  lua_pushlstring(L, message.data(), message.size());
  lua_concat(L, 2);
  return -1;
}

class MessageHandler final : public Entry {
 public:
  explicit MessageHandler(Context& c) : Entry(c, {}) {}
  int Run(lua_State* L) override {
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

void ProtectedCall(lua_State* L, Context& c, int nargs, int nresults) {
  const int function = lua_gettop(L) - nargs;
  lua_rawgeti(L, LUA_REGISTRYINDEX, c.messageHandler);
  lua_insert(L, function);
  const int status = lua_pcall(L, nargs, nresults, function);
  lua_remove(L, function);
  if (status != 0) {
    std::string message = ErrorText(L, -1);
    lua_pop(L, 1);
    std::string traceback = status == LUA_ERRRUN ? std::move(c.traceback) : std::string();
    c.traceback.clear();
    throw LuaException(std::move(message), std::move(traceback));
  }
}

}  // namespace kova::platform::lua::detail
