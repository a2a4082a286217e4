/*
 * Builds the Lua tables through which scripts reach bound C++ classes and keeps them in step with
 * the class records. RecordFor makes a record with its object metatable and fills it from its
 * bases; Bind then gives it a class table under a global path, which the static members need
 * before they can be added. Each added instance member is stored on its own record first, then a
 * refresh recomputes the flattened Lua entry there and in all derived records. Lookups that find
 * nothing end in MissingMember, while calls go through a MethodEntry, which picks the overload.
 * Helpers that push leave their result on the Lua stack, so the relative indices depend on the
 * exact order of pushes.
 */
#include "platform/lua/class_registry.h"

#include <fmt/format.h>

#include <array>

#include "platform/lua/stack.h"

namespace kova::platform::lua::detail {
namespace {

// __index and __newindex of one class: methods first, then property getters; a setter for a
// write. Compiled once per state; LuaJIT traces through it, so member lookups stay cheap.
constexpr std::string_view kAccessorFactory = R"(
local rawget = rawget
return function(methods, getters, setters, missing)
  local function index(self, key)
    local m = rawget(methods, key)
    if m ~= nil then return m end
    local g = rawget(getters, key)
    if g ~= nil then return g(self) end
    return missing(self, key)
  end
  local function newindex(self, key, value)
    local s = rawget(setters, key)
    if s ~= nil then return s(self, value) end
    return missing(self, key, value, true)
  end
  return index, newindex
end
)";

// The global names that belong to the scripts: the binding never defines them.
constexpr std::array<std::string_view, 10> kScriptGlobals = {
    "Main", "Dispatcher", "Net", "SDKCallback", "DebugMgr", "MemoryManager", "ConfigMgr", "TweenUtil",
    "GlobalData", "OnApplicationQuit",
};

// A member that is not there: an error for an object; for a class table, nil on reading and
// a plain new field on writing (scripts add their own helpers to class tables).
class MissingMember final : public Entry {
 public:
  // For an object's class this sits behind the methods table and both accessor functions; for a
  // class table it serves the accessor functions alone.
  MissingMember(Context& c, const ClassRecord& record, bool classTable)
      : Entry(c, {}), record_(record), classTable_(classTable) {}
  int Run(lua_State* L, int top) override {
    // The accessor's newindex passes an extra true, so a write arrives with four arguments even
    // when the assigned value is nil; a read arrives with two.
    const bool write = top >= 4;
    const std::string key = ErrorText(L, 2);
    if (!write) {
      if (classTable_) {
        lua_pushnil(L);
        return 1;
      }
      throw MissingReferenceException(fmt::format("{} has no member '{}'", record_.name, key));
    }
    // A write gets here only when no setter was found. A getter under the same key therefore means
    // the property exists but is read-only, which deserves a different message from an unknown
    // member.
    const int getters = classTable_ ? record_.staticGetters : record_.getters;
    lua_rawgeti(L, LUA_REGISTRYINDEX, getters);
    lua_pushvalue(L, 2);
    lua_rawget(L, -2);
    const bool readOnly = !lua_isnil(L, -1);
    lua_pop(L, 2);
    if (readOnly) throw InvalidOperationException(fmt::format("{}.{} is read-only", record_.name, key));
    if (!classTable_) throw MissingReferenceException(fmt::format("{} has no member '{}'", record_.name, key));
    lua_pushvalue(L, 2);
    lua_pushvalue(L, 3);
    // The raw set bypasses __newindex, which would otherwise call straight back into this entry.
    lua_rawset(L, 1);
    return 0;
  }

 private:
  // Held by reference because the record changes later: Bind replaces the name and fills in
  // staticGetters. The registry keeps records behind unique_ptr, so the address stays the same
  // when its map grows.
  const ClassRecord& record_;
  bool classTable_;
};

class CollectObject final : public Entry {
 public:
  explicit CollectObject(Context& c) : Entry(c, {}) {}
  // Runs as __gc. The type check comes first because a script may fetch the metamethod and call it
  // with some other value, which is then ignored.
  int Run(lua_State* L, int top) override {
    if (ObjectUserdata* userdata = ToObjectUserdata(L, 1)) ctx->objects->Collected(*userdata);
    return 0;
  }
};

class ObjectText final : public Entry {
 public:
  explicit ObjectText(Context& c) : Entry(c, {}) {}
  // An object whose box is gone still prints its class name, so a script can log a disposed object
  // without raising an error; a value that is no bound object prints as "object".
  int Run(lua_State* L, int top) override {
    ObjectUserdata* userdata = ToObjectUserdata(L, 1);
    std::string text;
    if (userdata == nullptr) {
      text = "object";
    } else if (!userdata->box) {
      text = userdata->record->name + " (disposed)";
    } else {
      text = userdata->box->ToString();
    }
    lua_pushlstring(L, text.data(), text.size());
    return 1;
  }
};

// Pops the value on top, so callers that still need it push a copy first.
int Ref(lua_State* L) { return luaL_ref(L, LUA_REGISTRYINDEX); }
void PushRef(lua_State* L, int ref) { lua_rawgeti(L, LUA_REGISTRYINDEX, ref); }

// Takes just the first part of a path: "Main.Helper" is refused, while "CList.Main" passes because
// that Main lives inside another table.
void CheckScriptGlobal(std::string_view first) {
  for (std::string_view name : kScriptGlobals) {
    if (name == first) {
      throw InvalidOperationException(fmt::format("The global '{}' belongs to the scripts; the binding never defines it", first));
    }
  }
}

}  // namespace

// ---- methods and overloads ----

void MethodEntry::TooManyArguments(int count) const {
  throw ArgumentException(fmt::format("takes {} argument(s), {} given", single_->params.size(), count));
}

int MethodEntry::RunChosen(lua_State* L, int first, int count) const {
  const Overload& chosen = Choose(L, first, count);
  return chosen.invoke(L, *ctx, chosen, first, count);
}

// single_ points into an overload that overloads_ owns, so it has to be recomputed with every
// change of the list; a stale one would bypass Choose or dangle.
void MethodEntry::SetOverloads(std::vector<std::shared_ptr<const Overload>> overloads) {
  overloads_ = std::move(overloads);
  single_ = overloads_.size() == 1 ? overloads_.front().get() : nullptr;
}

void MethodEntry::AddOverload(std::shared_ptr<const Overload> overload) {
  overloads_.push_back(std::move(overload));
  single_ = overloads_.size() == 1 ? overloads_.front().get() : nullptr;
}

// By argument count (an overload of exactly that many parameters first, then the nearest
// count that takes them with defaults), then by the Lua types, then by the classes of the
// objects (nearest base first); declaration order breaks ties, own overloads before inherited.
const Overload& MethodEntry::Choose(lua_State* L, int first, int count) const {
  const Overload* best = nullptr;
  std::array<int, 3> bestRank{};
  for (const auto& candidate : overloads_) {
    const int size = static_cast<int>(candidate->params.size());
    if (count > size) continue;
    int distance = 0;
    bool fits = true;
    // Stops at the first argument that does not match, so the -1 added to distance never reaches a
    // rank.
    for (int i = 0; i < count && fits; ++i) {
      const int d = candidate->params[i](L, *ctx, first + i);
      fits = d >= 0;
      distance += d;
    }
    if (!fits) continue;
    // Ranks compare left to right, so the count outweighs any type distance. With two arguments, a
    // two-parameter overload at distance 3 ranks {0, 0, 3} and beats a three-parameter one at
    // distance 0, which ranks {1, 1, 0}.
    const std::array<int, 3> rank{size == count ? 0 : 1, size - count, distance};
    // Strictly less, so the earlier of two equal candidates stays. RefreshMethod lists derived
    // overloads first, which is how an override wins over a base method with the same parameters.
    if (best == nullptr || rank < bestRank) {
      best = candidate.get();
      bestRank = rank;
    }
  }
  if (best != nullptr) return *best;
  std::string types;
  for (int i = 0; i < count; ++i) types += (i > 0 ? ", " : "") + TypeNameAt(L, *ctx, first + i);
  throw ArgumentException(fmt::format("no overload takes ({})", types));
}

// ---- the registry ----

ClassRegistry::ClassRegistry(lua_State* L, Context& c) : c_(c) {
  // A failed load and a failed call both leave one message on the stack, so a single branch
  // handles either. On success the call leaves the inner factory function there for Ref.
  if (luaL_loadbuffer(L, kAccessorFactory.data(), kAccessorFactory.size(), "=binding") != 0 ||
      lua_pcall(L, 0, 1, 0) != 0) {
    std::string message = ErrorText(L, -1);
    lua_pop(L, 1);
    throw InvalidOperationException("The binding's accessor factory does not load: " + message);
  }
  accessorFactory_ = Ref(L);
  // One __gc and one __tostring function serve all classes; they must be referenced before the
  // first MakeTables puts them into a metatable.
  PushEntry(L, std::make_unique<CollectObject>(c));
  collect_ = Ref(L);
  PushEntry(L, std::make_unique<ObjectText>(c));
  toText_ = Ref(L);
}

// Records are keyed by the address of the ClassInfo. Asking for C in a chain A, B, C first makes
// A, then B, then C, because inheriting needs a complete base.
ClassRecord& ClassRegistry::RecordFor(lua_State* L, const ClassInfo& cls) {
  if (auto it = records_.find(&cls); it != records_.end()) return *it->second;
  ClassRecord* base = cls.base != nullptr ? &RecordFor(L, *cls.base) : nullptr;
  auto owned = std::make_unique<ClassRecord>();
  ClassRecord& record = *owned;
  record.name = cls.name;
  record.cls = &cls;
  record.base = base;
  records_.emplace(&cls, std::move(owned));
  // From here on, members added to the base reach this record through the refresh recursion;
  // InheritAll covers those added before.
  if (base != nullptr) base->derived.push_back(&record);
  MakeTables(L, record);
  InheritAll(L, record);
  return record;
}

// Looks up without creating a record, so naming a class in a message has no side effects and needs
// no Lua state.
const std::string& ClassRegistry::NameOf(const ClassInfo& cls) const {
  auto it = records_.find(&cls);
  return it != records_.end() ? it->second->name : cls.name;
}

// Leaves the stack as it found it and stores what it builds as registry references in the record.
void ClassRegistry::MakeTables(lua_State* L, ClassRecord& r) {
  lua_newtable(L);  // methods; a miss there is the object's missing member
  PushEntry(L, std::make_unique<MissingMember>(c_, r, false));
  lua_createtable(L, 0, 1);
  lua_pushvalue(L, -2);
  lua_setfield(L, -2, "__index");
  // Catches misses while the object's __index is the plain methods table. The accessor function
  // reads methods with rawget and calls the same handler itself.
  lua_setmetatable(L, -3);
  lua_pushvalue(L, -2);
  r.methods = Ref(L);
  lua_newtable(L);
  lua_pushvalue(L, -1);
  r.getters = Ref(L);
  lua_newtable(L);
  lua_pushvalue(L, -1);
  r.setters = Ref(L);
  // stack: methods, missing, getters, setters
  PushRef(L, accessorFactory_);
  // Arguments for the factory in order: methods, getters, setters, missing. The index -4 appears
  // twice because each push moves the stack by one, so it names getters first and setters next.
  lua_pushvalue(L, -5);
  lua_pushvalue(L, -4);
  lua_pushvalue(L, -4);
  lua_pushvalue(L, -7);
  lua_call(L, 4, 2);
  // stack: methods, missing, getters, setters, index, newindex
  lua_createtable(L, 0, 4);
  // Starts with the methods table as __index, which spares classes without properties a function
  // call; RefreshProperty swaps in the function when the first property arrives.
  lua_pushvalue(L, -7);
  lua_setfield(L, -2, "__index");
  lua_pushvalue(L, -2);
  lua_setfield(L, -2, "__newindex");
  PushRef(L, collect_);
  lua_setfield(L, -2, "__gc");
  PushRef(L, toText_);
  lua_setfield(L, -2, "__tostring");
  r.metatable = Ref(L);
  lua_pop(L, 1);  // newindex
  r.indexFunction = Ref(L);
  lua_pop(L, 4);
}

ClassRecord& ClassRegistry::Bind(lua_State* L, const ClassInfo& cls, std::string_view scriptName) {
  ClassRecord& r = RecordFor(L, cls);
  if (r.bound) {
    // Bound again under another name: the same class table there too.
    if (scriptName != r.name) {
      PushRef(L, r.classTable);
      SetGlobal(L, scriptName);
    }
    return r;
  }
  // Runs before the record is marked bound, so a refused name leaves it unbound. An existing table
  // is adopted with its fields: binding "CList.Item" first creates a plain CList, which a later
  // Bind of "CList" turns into the class table.
  PushGlobalTable(L, scriptName);
  r.name = std::string(scriptName);
  r.bound = true;
  // Methods inherited when the record was made carry the class's own name; error messages should
  // show the scripts' name instead.
  for (auto& [member, entry] : r.methodEntries) entry->name = r.name + "." + member;
  const int table = lua_gettop(L);
  lua_newtable(L);
  lua_pushvalue(L, -1);
  r.staticGetters = Ref(L);
  lua_newtable(L);
  lua_pushvalue(L, -1);
  r.staticSetters = Ref(L);
  PushRef(L, accessorFactory_);
  lua_newtable(L);  // a class table's own fields are its methods: nothing more to look up
  lua_pushvalue(L, -4);
  lua_pushvalue(L, -4);
  PushEntry(L, std::make_unique<MissingMember>(c_, r, true));
  lua_call(L, 4, 2);
  lua_createtable(L, 0, 2);
  // Moves the new metatable below the two functions, so each setfield can pop its function from
  // the top.
  lua_insert(L, -3);
  lua_setfield(L, -3, "__newindex");
  lua_setfield(L, -2, "__index");
  lua_setmetatable(L, table);
  lua_pop(L, 2);
  r.classTable = Ref(L);
  return r;
}

void ClassRegistry::AddMethod(lua_State* L, ClassRecord& r, const std::string& name, std::shared_ptr<const Overload> o) {
  r.ownMethods[name].push_back(std::move(o));
  RefreshMethod(L, r, name);
}

// Requires a bound class, as the function goes into its class table. Statics are not passed on to
// derived records.
void ClassRegistry::AddStatic(lua_State* L, ClassRecord& r, const std::string& name, std::shared_ptr<const Overload> o) {
  MethodEntry*& entry = r.staticEntries[name];
  if (entry == nullptr) {
    PushRef(L, r.classTable);
    // The entry is made even when a direct function replaces its dispatcher, because the direct
    // function hands over to it the calls it does not take.
    entry = static_cast<MethodEntry*>(&PushEntry(L, std::make_unique<MethodEntry>(c_, r.name + "." + name, false),
                                                 DispatchAs<MethodEntry>));
    if (o->direct != nullptr) {
      // The function of the one overload: its upvalue a block holding the entry's address.
      lua_pop(L, 1);
      *static_cast<MethodEntry**>(lua_newuserdata(L, sizeof(MethodEntry*))) = entry;
      lua_pushcclosure(L, o->direct, 1);
    }
    lua_setfield(L, -2, name.c_str());
    lua_pop(L, 1);
  } else if (const Overload* single = entry->Single(); single != nullptr && single->direct != nullptr) {
    // A second overload: the function now chooses, through the entry.
    PushRef(L, r.classTable);
    lua_pushlightuserdata(L, entry);
    lua_pushcclosure(L, DispatchAs<MethodEntry>, 1);
    lua_setfield(L, -2, name.c_str());
    lua_pop(L, 1);
  }
  entry->AddOverload(std::move(o));
}

void ClassRegistry::AddProperty(lua_State* L, ClassRecord& r, const std::string& name, std::unique_ptr<Entry> getter,
                                std::unique_ptr<Entry> setter) {
  ClassRecord::Accessors accessors;
  PushEntry(L, std::move(getter));
  accessors.getter = Ref(L);
  if (setter) {
    PushEntry(L, std::move(setter));
    accessors.setter = Ref(L);
  }
  // Without a setter the stored reference stays LUA_NOREF, which RefreshProperty turns into nil in
  // the setters table.
  r.ownProperties[name] = accessors;
  RefreshProperty(L, r, name);
}

void ClassRegistry::AddStaticProperty(lua_State* L, ClassRecord& r, const std::string& name,
                                      std::unique_ptr<Entry> getter, std::unique_ptr<Entry> setter) {
  PushRef(L, r.staticGetters);
  PushEntry(L, std::move(getter));
  lua_setfield(L, -2, name.c_str());
  PushRef(L, r.staticSetters);
  if (setter) {
    PushEntry(L, std::move(setter));
  } else {
    // Assigning nil also removes a setter left by an earlier property of this name, so
    // MissingMember then reports writes as read-only.
    lua_pushnil(L);
  }
  lua_setfield(L, -2, name.c_str());
  lua_pop(L, 2);
}

// Rebuilds the whole list from the records instead of appending, so members can be added in any
// order and a repeated refresh does no harm.
void ClassRegistry::RefreshMethod(lua_State* L, ClassRecord& r, const std::string& name) {
  std::vector<std::shared_ptr<const Overload>> all;
  for (const ClassRecord* k = &r; k != nullptr; k = k->base) {
    if (auto it = k->ownMethods.find(name); it != k->ownMethods.end()) all.insert(all.end(), it->second.begin(), it->second.end());
  }
  if (all.empty()) return;
  MethodEntry*& entry = r.methodEntries[name];
  // The Lua function is created once per class and name. Later changes only replace the entry's
  // overloads, so a function a script has cached sees them too.
  if (entry == nullptr) {
    PushRef(L, r.methods);
    entry = static_cast<MethodEntry*>(
        &PushEntry(L, std::make_unique<MethodEntry>(c_, r.name + "." + name, true), DispatchAs<MethodEntry>));
    lua_pushlstring(L, name.data(), name.size());
    lua_insert(L, -2);
    lua_rawset(L, -3);
    lua_pop(L, 1);
  }
  entry->SetOverloads(std::move(all));
  // Derived classes gather their own lists: if B has one overload of a name and its base A gains
  // another, B's entry holds two and starts choosing.
  for (ClassRecord* d : r.derived) RefreshMethod(L, *d, name);
}

void ClassRegistry::RefreshProperty(lua_State* L, ClassRecord& r, const std::string& name) {
  const ClassRecord::Accessors* nearest = nullptr;
  // The nearest class supplies getter and setter as a pair. A derived property without a setter
  // thus hides a base setter and is read-only on derived objects.
  for (const ClassRecord* k = &r; k != nullptr && nearest == nullptr; k = k->base) {
    if (auto it = k->ownProperties.find(name); it != k->ownProperties.end()) nearest = &it->second;
  }
  if (nearest == nullptr) return;
  const std::pair<int, int> tables[] = {{r.getters, nearest->getter}, {r.setters, nearest->setter}};
  for (const auto& [table, function] : tables) {
    PushRef(L, table);
    lua_pushlstring(L, name.data(), name.size());
    if (function != LUA_NOREF) {
      PushRef(L, function);
    } else {
      lua_pushnil(L);
    }
    lua_rawset(L, -3);
    lua_pop(L, 1);
  }
  // Objects share the metatable, so this one switch also takes effect for objects that already
  // exist.
  if (!r.hasProperties) {
    r.hasProperties = true;
    PushRef(L, r.metatable);
    PushRef(L, r.indexFunction);
    lua_setfield(L, -2, "__index");
    lua_pop(L, 1);
  }
  for (ClassRecord* d : r.derived) RefreshProperty(L, *d, name);
}

// Runs on a record that has no derived classes yet. A name found in several bases is refreshed
// more than once, with the same result each time.
void ClassRegistry::InheritAll(lua_State* L, ClassRecord& r) {
  for (const ClassRecord* k = r.base; k != nullptr; k = k->base) {
    for (const auto& [name, overloads] : k->ownMethods) RefreshMethod(L, r, name);
    for (const auto& [name, accessors] : k->ownProperties) RefreshProperty(L, r, name);
  }
}

// ---- global paths ----

void PushGlobalTable(lua_State* L, std::string_view dottedName) {
  lua_pushvalue(L, LUA_GLOBALSINDEX);
  bool first = true;
  while (!dottedName.empty()) {
    const std::size_t dot = dottedName.find('.');
    const std::string_view part = dottedName.substr(0, dot);
    if (first) CheckScriptGlobal(part);
    first = false;
    lua_pushlstring(L, part.data(), part.size());
    // Raw access here and below keeps metamethods out of it: a class table on the path would
    // otherwise run its accessor functions.
    lua_rawget(L, -2);
    if (lua_isnil(L, -1)) {
      lua_pop(L, 1);
      lua_newtable(L);
      lua_pushlstring(L, part.data(), part.size());
      lua_pushvalue(L, -2);
      lua_rawset(L, -4);
    } else if (!lua_istable(L, -1)) {
      lua_pop(L, 2);
      throw InvalidOperationException(fmt::format("'{}' is already bound to something that is not a table", part));
    }
    // Drops the parent so that only the current table remains for the next part.
    lua_remove(L, -2);
    dottedName = dot == std::string_view::npos ? std::string_view() : dottedName.substr(dot + 1);
  }
}

void SetGlobal(lua_State* L, std::string_view dottedName) {
  const std::size_t dot = dottedName.rfind('.');
  const std::string_view last = dot == std::string_view::npos ? dottedName : dottedName.substr(dot + 1);
  // A single name never passes through PushGlobalTable, so the check for script names is made
  // here; longer paths are checked there.
  if (dot == std::string_view::npos) {
    CheckScriptGlobal(last);
    lua_pushvalue(L, LUA_GLOBALSINDEX);
  } else {
    PushGlobalTable(L, dottedName.substr(0, dot));
  }
  lua_pushlstring(L, last.data(), last.size());
  // The stack holds value, table, key, so -3 is the value; after this push -3 is the table that
  // rawset writes to.
  lua_pushvalue(L, -3);
  lua_rawset(L, -3);
  lua_pop(L, 2);
}

}  // namespace kova::platform::lua::detail
