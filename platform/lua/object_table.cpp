/*
 * Keeps one live userdata per C++ object identity, so pushing the same object again gives scripts
 * the same value. slots_ maps an identity to its handle, userdata and optional address, byAddress_
 * maps an address back to the identity, and a weak table in the registry maps the handle to the
 * userdata. Push reuses or creates an entry, Forget ends one early, and Collected removes what is
 * left when Lua finalises the userdata. These three must keep the maps in agreement.
 */
#include "platform/lua/object_table.h"

#include <new>

#include "platform/lua/class_registry.h"
#include "platform/lua/ffi_members.h"

namespace kova::platform {

using lua::detail::ObjectUserdata;

LuaObjectTable::LuaObjectTable(lua_State* L, lua::detail::Context& c) : c_(c) {
  lua_newtable(L);
  lua_createtable(L, 0, 1);
  // Values are weak so that this table does not itself keep the userdata alive; with strong values
  // they would not be collected until the state closed.
  lua_pushliteral(L, "v");
  lua_setfield(L, -2, "__mode");
  lua_setmetatable(L, -2);
  weakTable_ = luaL_ref(L, LUA_REGISTRYINDEX);
}

LuaObjectTable::~LuaObjectTable() = default;

bool LuaObjectTable::PushExisting(lua_State* L, const void* identity) {
  auto it = slots_.find(identity);
  if (it == slots_.end()) return false;
  lua_rawgeti(L, LUA_REGISTRYINDEX, weakTable_);
  lua_rawgeti(L, -1, it->second.handle);
  lua_remove(L, -2);
  if (!lua_isnil(L, -1)) return true;
  // Collected, its finaliser still to run: a new userdata takes the entry.
  lua_pop(L, 1);
  return false;
}

bool LuaObjectTable::PushByAddress(lua_State* L, const void* address) {
  auto known = byAddress_.find(address);
  if (known == byAddress_.end()) return false;
  auto it = slots_.find(known->second);
  // An address can be reused once its object is gone, so an entry whose box is empty or gives null
  // does not count as a match.
  if (it == slots_.end() || !it->second.userdata->box || it->second.userdata->box->Get() == nullptr) return false;
  return PushExisting(L, known->second);
}

void LuaObjectTable::Push(lua_State* L, std::shared_ptr<ObjectBox> box, const void* address) {
  if (!box) {
    lua_pushnil(L);
    return;
  }
  const void* identity = box->Identity();
  if (PushExisting(L, identity)) {
    Slot& slot = slots_[identity];
    // An object first pushed without an address gains one on a later push; an address already
    // recorded is kept.
    if (address != nullptr && slot.address == nullptr) {
      slot.address = address;
      byAddress_[address] = identity;
    }
    return;
  }
  const ClassInfo& cls = box->Class();
  lua::detail::ClassRecord& record = c_.classes->RecordFor(L, cls);
  auto* userdata = static_cast<ObjectUserdata*>(lua_newuserdata(L, sizeof(ObjectUserdata)));
  const int handle = nextHandle_++;
  // The fields are constructed before the metatable is attached, so its methods cannot meet raw
  // memory.
  new (userdata) ObjectUserdata{ObjectUserdata::kMark, &record, &cls, std::move(box), handle};
  lua_rawgeti(L, LUA_REGISTRYINDEX, record.metatable);
  lua_setmetatable(L, -2);
  lua_rawgeti(L, LUA_REGISTRYINDEX, weakTable_);
  lua_pushvalue(L, -2);
  lua_rawseti(L, -2, handle);
  lua_pop(L, 1);
  if (address != nullptr) byAddress_[address] = identity;
  slots_[identity] = Slot{handle, userdata, address};
}

void LuaObjectTable::Erase(std::unordered_map<const void*, Slot>::iterator slot) {
  if (slot->second.address != nullptr) {
    auto known = byAddress_.find(slot->second.address);
    // The address may since have been recorded for another identity, whose entry must stay.
    if (known != byAddress_.end() && known->second == slot->first) byAddress_.erase(known);
  }
  slots_.erase(slot);
}

void LuaObjectTable::Forget(const void* identity) {
  auto it = slots_.find(identity);
  if (it == slots_.end()) return;
  // Taken before Erase, which invalidates the iterator; the userdata itself is Lua's memory, not
  // the map's.
  ObjectUserdata& userdata = *it->second.userdata;
  lua_State* L = c_.current;
  lua_rawgeti(L, LUA_REGISTRYINDEX, weakTable_);
  lua_rawgeti(L, -1, it->second.handle);
  // Nil here means the userdata was collected but its finaliser has not run yet, so there is no
  // value to pass on.
  if (!lua_isnil(L, -1)) lua::detail::ForgetFfiHandle(L, -1);
  lua_pop(L, 1);
  lua_pushnil(L);
  lua_rawseti(L, -2, it->second.handle);
  lua_pop(L, 1);
  Erase(it);
  // Handle 0 tells Collected that the entry is already gone.
  userdata.handle = 0;
  // Released last: the object's destructor may come back into this table.
  std::shared_ptr<ObjectBox> released = std::move(userdata.box);
}

bool LuaObjectTable::DisposeObject(const ObjectBox& object) {
  if (slots_.find(object.Identity()) == slots_.end()) return false;
  Forget(object.Identity());
  return true;
}

int LuaObjectTable::DisposeNullObjects() {
  // Identities are gathered first because Forget erases from slots_, which would break the loop
  // over it. One that disappears meanwhile is skipped by Forget's own lookup.
  std::vector<const void*> gone;
  for (const auto& [identity, slot] : slots_) {
    if (slot.userdata->box && slot.userdata->box->Get() == nullptr) gone.push_back(identity);
  }
  for (const void* identity : gone) Forget(identity);
  return static_cast<int>(gone.size());
}

int LuaObjectTable::HandleOf(const ObjectBox& object) const {
  auto it = slots_.find(object.Identity());
  return it != slots_.end() ? it->second.handle : 0;
}

std::vector<LuaObjectTable::Entry> LuaObjectTable::Entries() const {
  std::vector<Entry> entries;
  entries.reserve(slots_.size());
  for (const auto& [identity, slot] : slots_) {
    const ObjectBox& box = *slot.userdata->box;
    entries.push_back(Entry{box.ToString(), c_.classes->NameOf(box.Class()), slot.handle, box.Get() == nullptr,
                            box.Class().IsA(ClassOf<Object>())});
  }
  return entries;
}

void LuaObjectTable::Collected(ObjectUserdata& userdata) {
  if (userdata.handle != 0 && userdata.box) {
    auto it = slots_.find(userdata.box->Identity());
    // The handles must match because a new userdata may have taken over the identity. If the old
    // one had handle 5 and its successor 9, the entry holds 9 and is left alone.
    if (it != slots_.end() && it->second.handle == userdata.handle) Erase(it);
  }
  // The share is held until the function returns, so an object's destructor that comes back into
  // the table finds the entry already removed.
  std::shared_ptr<ObjectBox> released = std::move(userdata.box);
  userdata.~ObjectUserdata();
  userdata.mark = 0;
}

}  // namespace kova::platform
