// require, dofile and loadfile through the binding's script reader.
#include <fmt/format.h>

#include <algorithm>

#include "platform/lua/core_library.h"
#include "platform/lua/edge.h"
#include "platform/lua/lua_binding.h"
#include "platform/lua/script_loader.h"
#include "platform/lua/stack.h"

namespace kova::platform::lua::detail {
namespace {

// Level 2 makes error report the failure at the caller of dofile. Both functions are captured as
// upvalues, so later changes to the globals do not reach dofile.
constexpr std::string_view kDoFile = R"(
local loadfile, error = ...
return function(name)
  local chunk, message = loadfile(name)
  if not chunk then error(message, 2) end
  return chunk()
end
)";

// The package.loaders entry: the module's chunk, or the line require adds to its not-found
// message.
class RequireLoader final : public Entry {
 public:
  explicit RequireLoader(Context& c) : Entry(c, {}) {}
  int Run(lua_State* L, int top) override {
    const std::string module = Stack<std::string>::Get(L, *ctx, 1);
    std::string path;
    std::string error;
    // A missing file is answered with a string, which require collects while it tries further
    // loaders; a file that does not compile throws instead, which ends the search with the
    // parser's message.
    switch (LoadScript(L, ModuleScriptName(module), path, error)) {
      case LoadResult::Loaded:
        return 1;
      case LoadResult::NotFound: {
        const std::string line = fmt::format("\n\tno file '{}'", path);
        lua_pushlstring(L, line.data(), line.size());
        return 1;
      }
      case LoadResult::Invalid:
        break;
    }
    throw InvalidOperationException(fmt::format("error loading module '{}' from file '{}':\n\t{}", module, path, error));
  }
};

class LoadFile final : public Entry {
 public:
  explicit LoadFile(Context& c) : Entry(c, "loadfile") {}
  int Run(lua_State* L, int top) override {
    std::string path;
    std::string error;
    if (LoadScript(L, FileScriptName(Stack<std::string>::Get(L, *ctx, 1)), path, error) == LoadResult::Loaded) return 1;
    lua_pushnil(L);
    lua_pushlstring(L, error.data(), error.size());
    return 2;
  }
};

}  // namespace

std::string ModuleScriptName(std::string_view module) {
  std::string name(module);
  std::replace(name.begin(), name.end(), '.', '/');
  return name;
}

std::string FileScriptName(std::string_view file) {
  // The extension goes before dots become slashes: "A/B.lua" is cut to "A/B", while the other
  // order would give "A/B/lua". A bare ".lua" is too short to be stripped.
  if (file.size() > 4 && file.substr(file.size() - 4) == ".lua") file.remove_suffix(4);
  std::string name(file);
  std::replace(name.begin(), name.end(), '\\', '/');
  std::replace(name.begin(), name.end(), '.', '/');
  return name;
}

LoadResult LoadScript(lua_State* L, const std::string& name, std::string& path, std::string& error) {
  std::shared_ptr<LuaScriptReader> reader = LuaBinding::ScriptReader();
  path = reader->FindFileError(name);
  std::optional<std::vector<std::uint8_t>> bytes = reader->ReadFile(name);
  // Only an absent optional means not found; an empty file still loads, as an empty chunk.
  if (!bytes) {
    error = fmt::format("cannot open {}", path);
    return LoadResult::NotFound;
  }
  // The leading @ tells Lua that the chunk name is a file name, shown without the @ in messages
  // and tracebacks.
  const std::string chunkName = "@" + path;
  if (luaL_loadbuffer(L, reinterpret_cast<const char*>(bytes->data()), bytes->size(), chunkName.c_str()) != 0) {
    error = ErrorText(L, -1);
    lua_pop(L, 1);
    return LoadResult::Invalid;
  }
  return LoadResult::Loaded;
}

// Scripts reach no native code: no package.loadlib, no C module loaders (those are replaced
// below), no search path for them, and no ffi (the binding itself does not use it).
static void RemoveNativeLoading(lua_State* L) {
  lua_getglobal(L, "package");
  lua_pushnil(L);
  lua_setfield(L, -2, "loadlib");
  lua_pushliteral(L, "");
  lua_setfield(L, -2, "cpath");
  // require answers from package.loaded first and then looks for a package.preload entry, so ffi
  // has to leave both.
  for (const char* table : {"preload", "loaded"}) {
    lua_getfield(L, -1, table);
    lua_pushnil(L);
    lua_setfield(L, -2, "ffi");
    lua_pop(L, 1);
  }
  lua_pop(L, 1);
  lua_pushnil(L);
  lua_setglobal(L, "ffi");
}

void OpenScriptLoader(lua_State* L, Context& c) {
  RemoveNativeLoading(L);
  lua_getglobal(L, "package");
  lua_getfield(L, -1, "loaders");
  // Slot 1, the preload loader, stays. With four loaders, slots 4, 3 and 2 are cleared and
  // RequireLoader then takes slot 2, leaving no hole, since require gives up at the first nil.
  for (int i = static_cast<int>(lua_objlen(L, -1)); i >= 2; --i) {
    lua_pushnil(L);
    lua_rawseti(L, -2, i);
  }
  PushEntry(L, std::make_unique<RequireLoader>(c));
  lua_rawseti(L, -2, 2);
  lua_pop(L, 2);

  PushEntry(L, std::make_unique<LoadFile>(c));
  // lua_setglobal pops one copy; the other stays as the snippet's first argument, with error as
  // the second.
  lua_pushvalue(L, -1);
  lua_setglobal(L, "loadfile");
  lua_getglobal(L, "error");
  RunSnippet(L, kDoFile, 2, 1);
  lua_setglobal(L, "dofile");
}

}  // namespace kova::platform::lua::detail
