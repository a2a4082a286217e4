// Inside the binding: the bound classes of one state. A class record holds the members bound
// on that class; its Lua tables hold the members it has with its bases' (flattened, derived
// first), kept current as members are added in any order. Objects get the metatable of their
// own class's record, made on first use for a class that was never bound.
#pragma once

#include <lua.hpp>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/class_info.h"
#include "platform/core/value.h"
#include "platform/lua/context.h"

namespace kova::platform::lua::detail {

// How one parameter takes a Lua value: -1 when it cannot, else a distance (0 fits exactly;
// a base class fits one step further per level; nil and "any value" fit loosely).
using MatchFunction = int (*)(lua_State* L, Context& c, int index);

// One C++ function, member or constructor of an overload set.
struct Overload {
  // Converts `count` arguments from stack index `first` (missing trailing ones take their
  // defaults), calls the target and pushes the results; returns their count.
  using Invoke = int (*)(lua_State* L, Context& c, const Overload& o, int first, int count);

  Invoke invoke = nullptr;
  std::shared_ptr<const void> target;  // the member pointer or function called
  std::vector<MatchFunction> params;
  std::vector<Value> defaults;  // for the trailing parameters
  // A static function's own C function (its upvalue 1 a userdata block holding the
  // MethodEntry's address), used while the overload is its name's only one: a shorter way
  // through the edge for the common call, handing every other call (a wrong count or type, too
  // deep) to the entry. Null: the entry's dispatch.
  lua_CFunction direct = nullptr;

  const Value* DefaultAt(std::size_t i) const {
    const std::size_t firstDefault = params.size() - defaults.size();
    return i >= firstDefault && i < params.size() ? &defaults[i - firstDefault] : nullptr;
  }
};

// A method or static function of one class: its overloads, its own first.
class MethodEntry final : public Entry {
 public:
  MethodEntry(Context& c, std::string name, bool instance) : Entry(c, std::move(name)), instance_(instance) {}
  // Inline: DispatchAs<MethodEntry> runs it without a virtual call.
  int Run(lua_State* L, int top) override {
    const int first = instance_ ? 2 : 1;
    const int count = top >= first ? top - first + 1 : 0;
    if (single_ != nullptr) [[likely]] {
      if (count > static_cast<int>(single_->params.size())) [[unlikely]] TooManyArguments(count);
      return single_->invoke(L, *ctx, *single_, first, count);
    }
    return RunChosen(L, first, count);
  }
  int Position(int index) const override { return instance_ ? index - 1 : index; }
  // The only overload, when there is one.
  const Overload* Single() const { return single_; }

  void SetOverloads(std::vector<std::shared_ptr<const Overload>> overloads);
  void AddOverload(std::shared_ptr<const Overload> overload);

 private:
  [[noreturn, gnu::cold]] void TooManyArguments(int count) const;
  int RunChosen(lua_State* L, int first, int count) const;
  const Overload& Choose(lua_State* L, int first, int count) const;

  std::vector<std::shared_ptr<const Overload>> overloads_;
  const Overload* single_ = nullptr;  // the only overload, when there is one
  bool instance_;
};

struct ClassRecord {
  std::string name;  // the scripts' name once bound, else the class's own name
  const ClassInfo* cls = nullptr;
  ClassRecord* base = nullptr;
  std::vector<ClassRecord*> derived;
  bool bound = false;

  // Registry references: the objects' metatable and its member tables.
  int metatable = LUA_NOREF;
  int methods = LUA_NOREF;
  int getters = LUA_NOREF;
  int setters = LUA_NOREF;
  int indexFunction = LUA_NOREF;  // __index once the class has properties; the methods table before
  bool hasProperties = false;
  // The class table (a global once bound) and its static property tables.
  int classTable = LUA_NOREF;
  int staticGetters = LUA_NOREF;
  int staticSetters = LUA_NOREF;

  struct Accessors {
    int getter = LUA_NOREF;  // registry references of the bound functions
    int setter = LUA_NOREF;
  };
  std::map<std::string, std::vector<std::shared_ptr<const Overload>>> ownMethods;
  std::map<std::string, Accessors> ownProperties;
  std::map<std::string, MethodEntry*> methodEntries;  // flattened
  std::map<std::string, MethodEntry*> staticEntries;
};

class ClassRegistry {
 public:
  ClassRegistry(lua_State* L, Context& c);

  // The record of `cls` (and of its bases), made when first asked for.
  ClassRecord& RecordFor(lua_State* L, const ClassInfo& cls);
  // The name messages use for `cls`: its record's, else its own.
  const std::string& NameOf(const ClassInfo& cls) const;

  // Makes `cls` a bound class with its class table at `scriptName` ("CList", "CList.Item").
  ClassRecord& Bind(lua_State* L, const ClassInfo& cls, std::string_view scriptName);
  void AddMethod(lua_State* L, ClassRecord& r, const std::string& name, std::shared_ptr<const Overload> o);
  void AddStatic(lua_State* L, ClassRecord& r, const std::string& name, std::shared_ptr<const Overload> o);
  // Getter and setter entries; a null setter makes the property read-only.
  void AddProperty(lua_State* L, ClassRecord& r, const std::string& name, std::unique_ptr<Entry> getter,
                   std::unique_ptr<Entry> setter);
  void AddStaticProperty(lua_State* L, ClassRecord& r, const std::string& name, std::unique_ptr<Entry> getter,
                         std::unique_ptr<Entry> setter);

 private:
  void MakeTables(lua_State* L, ClassRecord& r);
  void RefreshMethod(lua_State* L, ClassRecord& r, const std::string& name);
  void RefreshProperty(lua_State* L, ClassRecord& r, const std::string& name);
  void InheritAll(lua_State* L, ClassRecord& r);

  Context& c_;
  int accessorFactory_ = LUA_NOREF;  // registry references
  int collect_ = LUA_NOREF;          // the objects' __gc and __tostring
  int toText_ = LUA_NOREF;
  std::unordered_map<const ClassInfo*, std::unique_ptr<ClassRecord>> records_;
};

// Pushes the table at a dotted global path, making the missing tables on the way. A name the
// scripts own ("Main", "GlobalData", ...) at the first step raises InvalidOperationException.
void PushGlobalTable(lua_State* L, std::string_view dottedName);
// Sets the value on top (popped) at a dotted global path, under the same rule.
void SetGlobal(lua_State* L, std::string_view dottedName);

}  // namespace kova::platform::lua::detail
