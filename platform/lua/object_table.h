// The object table of a Lua state: one userdata per client object while the script holds it,
// found again for the same object (same userdata, rawequal). Its userdata are held weakly: when
// the script lets one go, collection drops the entry and the script's share of the object.
// Objects come in boxes (platform/core/value.h): engine objects turn null once destroyed, their
// entry staying until dropped; shared C++ objects are kept alive by the userdata. Main thread only.
#pragma once

#include <lua.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/value.h"
#include "platform/engine/object.h"
#include "platform/lua/context.h"

namespace kova::platform {

namespace lua::detail {
struct ClassRecord;

// The block of an object's userdata. Recognised by its size and its mark, so a check costs no
// metatable lookup; the finaliser clears the mark. `box` is null once the entry was dropped.
struct ObjectUserdata {
  static constexpr std::uint64_t kMark = 0x4b6f76614f626a31;
  std::uint64_t mark = kMark;
  const ClassRecord* record = nullptr;  // whose metatable the userdata has
  const ClassInfo* cls = nullptr;       // box->Class(), kept for the casts
  std::shared_ptr<ObjectBox> box;
  int handle = 0;  // 0 once dropped
};

// The object userdata at `index`, or null for any other value.
inline ObjectUserdata* ToObjectUserdata(lua_State* L, int index) {
  auto* userdata = static_cast<ObjectUserdata*>(lua_touserdata(L, index));
  if (userdata == nullptr || lua_objlen(L, index) != sizeof(ObjectUserdata)) return nullptr;  // light userdata: 0
  return userdata->mark == ObjectUserdata::kMark ? userdata : nullptr;
}
}  // namespace lua::detail

class LuaObjectTable {
 public:
  // One line of the memory dump.
  struct Entry {
    std::string key;       // the object's text form ("Name (Class)"; "null" once destroyed)
    std::string typeName;  // its class as the scripts name it
    int handle = 0;
    bool destroyed = false;
    bool engineObject = false;  // an engine object (live or destroyed), not a plain C++ object
  };

  LuaObjectTable(lua_State* L, lua::detail::Context& c);
  ~LuaObjectTable();
  LuaObjectTable(const LuaObjectTable&) = delete;
  LuaObjectTable& operator=(const LuaObjectTable&) = delete;

  // Pushes the object's userdata, made on first push; nil for a null box or pointer.
  void Push(lua_State* L, std::shared_ptr<ObjectBox> box) { Push(L, std::move(box), nullptr); }
  template <class T>
  void Push(lua_State* L, const std::shared_ptr<T>& object);
  // An engine object, or a plain object someone else keeps alive while the script holds it.
  template <class T>
  void Push(lua_State* L, T* object);

  // Drops the object's entry: its userdata raises a Lua error when used from now on, and the
  // script's share is released. False when the object has no entry.
  bool DisposeObject(const ObjectBox& object);
  template <class T>
  bool DisposeObject(T* object) {
    return object != nullptr && DisposeObject(*BoxUnowned(object));
  }
  // Drops every entry whose object is gone (a destroyed engine object); returns the count.
  int DisposeNullObjects();

  std::size_t Count() const { return slots_.size(); }
  // The handle of the object's entry, or 0 when it has none.
  int HandleOf(const ObjectBox& object) const;
  std::vector<Entry> Entries() const;

  // Called by the userdata's finaliser.
  void Collected(lua::detail::ObjectUserdata& userdata);

 private:
  struct Slot {
    int handle;
    lua::detail::ObjectUserdata* userdata;
    const void* address;  // the pointer it was pushed by, when it was (see byAddress_)
  };
  // `address`: the raw pointer the box was made from, remembered for the next push of it.
  void Push(lua_State* L, std::shared_ptr<ObjectBox> box, const void* address);
  bool PushExisting(lua_State* L, const void* identity);
  // The entry of an object pushed before by this pointer, while that object lives.
  bool PushByAddress(lua_State* L, const void* address);
  void Erase(std::unordered_map<const void*, Slot>::iterator slot);
  void Forget(const void* identity);

  lua::detail::Context& c_;
  int weakTable_ = LUA_NOREF;  // handle -> userdata, weak values
  int nextHandle_ = 1;
  std::unordered_map<const void*, Slot> slots_;  // by ObjectBox::Identity()
  // Raw pointers to identities, so pushing an object by pointer again makes no box. A hit
  // counts only while the entry's object lives: a new object at a freed address is another.
  std::unordered_map<const void*, const void*> byAddress_;
};

// ---- templates ----

template <class T>
void LuaObjectTable::Push(lua_State* L, const std::shared_ptr<T>& object) {
  if (!object) {
    lua_pushnil(L);
    return;
  }
  // A shared box's identity is the object's classed address, which is the complete object's
  // for a polymorphic class: try that before making a box (a miss only costs the box).
  const void* address;
  if constexpr (std::is_polymorphic_v<T>) {
    address = dynamic_cast<const void*>(object.get());
  } else {
    address = object.get();
  }
  if (PushExisting(L, address)) return;
  Push(L, BoxShared(object));
}

template <class T>
void LuaObjectTable::Push(lua_State* L, T* object) {
  if (object == nullptr) {
    lua_pushnil(L);
    return;
  }
  if (PushByAddress(L, object)) return;
  Push(L, BoxUnowned(object), object);
}

}  // namespace kova::platform
