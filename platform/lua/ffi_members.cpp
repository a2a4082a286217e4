#include "platform/lua/ffi_members.h"

#include <array>
#include <bit>
#include <cstdint>
#include <limits>
#include <memory>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "platform/engine/transform.h"
#include "platform/lua/class_registry.h"
#include "platform/lua/core_library.h"
#include "platform/lua/edge.h"
#include "platform/lua/object_table.h"
#include "platform/lua/stack.h"
#include "platform/ui/rect_transform.h"

namespace kova::platform::lua::detail {
namespace {

// An engine object's handle: the slot and generation a Ref<Object> holds, as two numbers.
struct Handle {
  std::uint32_t slot;
  std::uint32_t generation;
};
static_assert(sizeof(Ref<Object>) == sizeof(Handle) && std::is_trivially_copyable_v<Ref<Object>>,
              "a handle is a Ref's two numbers");

Handle HandleOf(Object* object) { return std::bit_cast<Handle>(Ref<Object>(object)); }

// The transform a handle names while its object lives, when its class is exactly one of
// `Exact` (whose members the traced functions know to call nothing back); else null. Any
// numbers may come in: the slot and generation are checked as a Ref checks them.
template <class... Exact>
Transform* TransformAt(std::uint32_t slot, std::uint32_t generation) {
  Object* object = std::bit_cast<Ref<Object>>(Handle{slot, generation}).Get();
  if (object == nullptr) return nullptr;
  const std::type_info& type = typeid(*object);
  return ((type == typeid(Exact)) || ...) ? static_cast<Transform*>(object) : nullptr;
}

// The last vector read, handed out one number at a time (FFI calls return one value).
std::array<double, 3> lastRead;

// Returns x; y and z wait in lastRead.
double Keep(const Vector3& v) {
  lastRead = {v.x, v.y, v.z};
  return v.x;
}

constexpr double kNotRead = std::numeric_limits<double>::quiet_NaN();

// Gives the slot and generation of a live Transform's userdata, nothing for any other value
// (the members then take their bound way, which raises what it raises).
class IssueHandle final : public Entry {
 public:
  explicit IssueHandle(Context& c) : Entry(c, "Transform") {}
  int Run(lua_State* L, int) override {
    ObjectUserdata* userdata = ToObjectUserdata(L, 1);
    Transform* transform = userdata != nullptr && userdata->box ? userdata->box->As<Transform>() : nullptr;
    if (transform == nullptr) return 0;
    const Handle handle = HandleOf(transform);
    lua_pushnumber(L, handle.slot);
    lua_pushnumber(L, handle.generation);
    return 2;
  }
};

}  // namespace
}  // namespace kova::platform::lua::detail

// The exported functions the traced members call: plain numbers in, plain numbers out, nothing
// thrown, nothing called back into Lua. A write's status 0, and a read's NaN (a vector whose x
// is NaN too: rare, and read again the bound way), say: take the bound way.
extern "C" {

using kova::platform::Rect;
using kova::platform::RectTransform;
using kova::platform::Transform;
using kova::platform::Vector3;
namespace lua_detail = kova::platform::lua::detail;

double kova_transform_read_local_position(std::uint32_t slot, std::uint32_t generation) {
  const Transform* t = lua_detail::TransformAt<Transform, RectTransform>(slot, generation);
  return t != nullptr ? lua_detail::Keep(t->localPosition()) : lua_detail::kNotRead;
}

double kova_transform_read_position(std::uint32_t slot, std::uint32_t generation) {
  const Transform* t = lua_detail::TransformAt<Transform, RectTransform>(slot, generation);
  if (t == nullptr) return lua_detail::kNotRead;
  try {
    return lua_detail::Keep(t->position());
  } catch (...) {
    return lua_detail::kNotRead;
  }
}

double kova_last_read(int index) { return index >= 0 && index < 3 ? lua_detail::lastRead[index] : 0; }

// Writes only plain transforms: a rect transform answers a new local position with its own
// work (and a warning for a non-finite one), which stays on the bound way.
int kova_transform_write_local_position(std::uint32_t slot, std::uint32_t generation, double x, double y, double z) {
  Transform* t = lua_detail::TransformAt<Transform>(slot, generation);
  if (t == nullptr) return 0;
  t->SetLocalPosition(Vector3{static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)});
  return 1;
}

int kova_transform_write_position(std::uint32_t slot, std::uint32_t generation, double x, double y, double z) {
  Transform* t = lua_detail::TransformAt<Transform>(slot, generation);
  if (t == nullptr) return 0;
  try {
    t->SetPosition(Vector3{static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)});
    return 1;
  } catch (...) {
    return 0;
  }
}

}  // extern "C"

namespace kova::platform::lua::detail {
namespace {

// Gets ffi and the C functions' addresses; returns the members' makers (each takes the bound
// function it stands for and returns the traced one) and the handle table. Only cdata
// functions stay in upvalues, never `ffi`; every result is a number or a value-type table.
constexpr std::string_view kMembers = R"lua(
local ffi, issue, readLocal, readWorld, lastRead, writeLocal, writeWorld, Vector3, valueKey, vector3Kind = ...
local read, write = "double (*)(uint32_t, uint32_t)", "int (*)(uint32_t, uint32_t, double, double, double)"
readLocal, readWorld = ffi.cast(read, readLocal), ffi.cast(read, readWorld)
writeLocal, writeWorld = ffi.cast(write, writeLocal), ffi.cast(write, writeWorld)
lastRead = ffi.cast("double (*)(int)", lastRead)
ffi = nil
local setmetatable, getmetatable, rawget, type = setmetatable, getmetatable, rawget, type

-- Handles by object userdata; a collected userdata takes its handle along.
local handles = setmetatable({}, {__mode = "k"})
local function newHandle(self)
  local slot, generation = issue(self)
  if slot == nil then return nil end
  local h = {slot, generation}
  handles[self] = h
  return h
end

local function getter(read)
  return function(bound)
    return function(self)
      local h = handles[self] or newHandle(self)
      if h ~= nil then
        local x = read(h[1], h[2])
        if x == x then
          local y, z = lastRead(1), lastRead(2)
          return setmetatable({x = x, y = y, z = z}, Vector3)
        end
      end
      return bound(self)
    end
  end
end

-- A Vector3 made by the binding, with number fields; anything else goes the bound way.
local function setter(write)
  return function(bound)
    return function(self, value)
      local h = handles[self] or newHandle(self)
      if h ~= nil and getmetatable(value) == Vector3 and rawget(Vector3, valueKey) == vector3Kind then
        local x, y, z = value.x, value.y, value.z
        if type(x) == "number" and type(y) == "number" and type(z) == "number" and write(h[1], h[2], x, y, z) ~= 0 then
          return
        end
      end
      return bound(self, value)
    end
  end
end

return {
  handles = handles,
  localPosition = {getter(readLocal), setter(writeLocal)},
  position = {getter(readWorld), setter(writeWorld)},
}
)lua";

// The registry slot of the members' table (out of the scripts' way only by being unnamed: what
// it holds takes numbers and checks them).
char kMembersKey;

bool PushMembers(lua_State* L) {
  lua_pushlightuserdata(L, &kMembersKey);
  lua_rawget(L, LUA_REGISTRYINDEX);
  if (lua_istable(L, -1)) return true;
  lua_pop(L, 1);
  return false;
}

// ffi's module as the state opened it; nil when LuaJIT was built without it.
void PushFfi(lua_State* L) {
  lua_getglobal(L, "package");
  lua_getfield(L, -1, "loaded");
  lua_getfield(L, -1, "ffi");
  if (lua_isnil(L, -1)) {
    lua_pop(L, 1);
    lua_getfield(L, -2, "preload");
    lua_getfield(L, -1, "ffi");
    lua_remove(L, -2);
    if (lua_isfunction(L, -1)) {
      lua_pushliteral(L, "ffi");
      lua_call(L, 1, 1);
    }
  }
  lua_replace(L, -3);
  lua_pop(L, 1);
}

// LuaJIT's C side of ffi points at tables that only the module's own functions hold (as their
// environments: the ctype metatables of ffi.metatype, the finalizers of ffi.gc). The module
// leaves the scripts' reach, so those tables are kept here, without the module.
char kFfiTablesKey;

void KeepFfiTables(lua_State* L, int ffi) {
  lua_pushlightuserdata(L, &kFfiTablesKey);
  lua_newtable(L);
  int n = 0;
  for (const char* function : {"metatype", "gc"}) {
    lua_getfield(L, ffi, function);
    if (lua_isfunction(L, -1)) {
      lua_getfenv(L, -1);
      lua_rawseti(L, -3, ++n);
    }
    lua_pop(L, 1);
  }
  lua_rawset(L, LUA_REGISTRYINDEX);
}

template <class F>
void PushAddress(lua_State* L, F* function) {
  lua_pushlightuserdata(L, reinterpret_cast<void*>(function));
}

// Replaces the function in the records' tables (`table` of each: getters or setters) from `r`
// down through the classes derived from it, where it is still `bound`.
void Replace(lua_State* L, const ClassRecord& r, int ClassRecord::*table, const char* name, int bound, int traced) {
  lua_rawgeti(L, LUA_REGISTRYINDEX, r.*table);
  lua_getfield(L, -1, name);
  if (lua_rawequal(L, -1, bound)) {
    lua_pushvalue(L, traced);
    lua_setfield(L, -3, name);
  }
  lua_pop(L, 2);
  for (const ClassRecord* d : r.derived) Replace(L, *d, table, name, bound, traced);
}

}  // namespace

void OpenFfiMembers(lua_State* L, Context& c) {
  PushFfi(L);
  if (lua_isnil(L, -1)) {
    lua_pop(L, 1);
    return;
  }
  KeepFfiTables(L, lua_gettop(L));
  PushEntry(L, std::make_unique<IssueHandle>(c));
  PushAddress(L, &kova_transform_read_local_position);
  PushAddress(L, &kova_transform_read_position);
  PushAddress(L, &kova_last_read);
  PushAddress(L, &kova_transform_write_local_position);
  PushAddress(L, &kova_transform_write_position);
  lua_rawgeti(L, LUA_REGISTRYINDEX, c.valueTypeMeta[static_cast<int>(ValueType::Vector3)]);
  lua_pushlightuserdata(L, &kValueTypeKey);
  lua_pushnumber(L, static_cast<int>(ValueType::Vector3));
  RunSnippet(L, kMembers, 10, 1);
  lua_pushlightuserdata(L, &kMembersKey);
  lua_insert(L, -2);
  lua_rawset(L, LUA_REGISTRYINDEX);
}

void InstallFfiMembers(lua_State* L) {
  if (!PushMembers(L)) return;
  const int members = lua_gettop(L);
  Context& c = ContextOf(L);
  ClassRecord& r = c.classes->RecordFor(L, ClassOf<Transform>());
  for (const char* name : {"localPosition", "position"}) {
    auto it = r.ownProperties.find(name);
    if (it == r.ownProperties.end()) continue;
    lua_getfield(L, members, name);
    const std::pair<int ClassRecord::*, int*> sides[] = {{&ClassRecord::getters, &it->second.getter},
                                                          {&ClassRecord::setters, &it->second.setter}};
    int index = 1;
    for (const auto& [table, ref] : sides) {
      const int side = index++;
      if (*ref == LUA_NOREF) continue;
      lua_rawgeti(L, LUA_REGISTRYINDEX, *ref);  // the bound function
      lua_rawgeti(L, -2, side);                 // its maker
      lua_pushvalue(L, -2);
      lua_call(L, 1, 1);
      // Derived classes bound from now on take the traced function from the registry slot.
      lua_pushvalue(L, -1);
      lua_rawseti(L, LUA_REGISTRYINDEX, *ref);
      Replace(L, r, table, name, lua_gettop(L) - 1, lua_gettop(L));
      lua_pop(L, 2);
    }
    lua_pop(L, 1);
  }
  lua_pop(L, 1);
}

void ForgetFfiHandle(lua_State* L, int index) {
  index = Absolute(L, index);
  if (!PushMembers(L)) return;
  lua_getfield(L, -1, "handles");
  lua_pushvalue(L, index);
  lua_pushnil(L);
  lua_rawset(L, -3);
  lua_pop(L, 2);
}

}  // namespace kova::platform::lua::detail
