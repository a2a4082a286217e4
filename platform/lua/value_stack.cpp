// The non-template parts of the stack conversions (stack.h).
#include <fmt/format.h>

#include "platform/core/bytes.h"
#include "platform/lua/stack.h"

namespace kova::platform::lua::detail {
namespace {

// Depth starts at 0 and the test is >, so 65 nested tables pass and a 66th throws. A table that
// holds itself ends there too, instead of recursing without end.
constexpr int kMaxContentDepth = 64;

Value ContentAt(lua_State* L, Context& c, int index, int depth);

// Copies a plain table in two passes: the first counts the pairs, the second fills a list or a
// map. {10, 20} has length 2 and 2 pairs and becomes a list; {10, 20, n = 2} has 3 pairs and
// becomes a map, as does an empty table.
Value TableContent(lua_State* L, Context& c, int index, int depth) {
  if (depth > kMaxContentDepth) throw InvalidOperationException("table nested too deeply (or holding itself)");
  // ContentAt may pass on -1, which would mean another slot as soon as a key is pushed.
  index = Absolute(L, index);
  const std::size_t length = lua_objlen(L, index);
  std::size_t count = 0;
  lua_pushnil(L);
  while (lua_next(L, index) != 0) {
    ++count;
    lua_pop(L, 1);
  }
  if (length > 0 && count == length) {
    Value::List list;
    list.reserve(length);
    for (std::size_t i = 1; i <= length; ++i) {
      lua_rawgeti(L, index, static_cast<int>(i));
      list.push_back(ContentAt(L, c, -1, depth + 1));
      lua_pop(L, 1);
    }
    return Value(std::move(list));
  }
  Value::Map map;
  map.reserve(count);
  lua_pushnil(L);
  while (lua_next(L, index) != 0) {
    // ToValue calls lua_tolstring on real strings only; turning a number key into a string in
    // place would confuse lua_next. A plain table used as a key stays a reference.
    map.emplace_back(ToValue(L, c, -2), ContentAt(L, c, -1, depth + 1));
    lua_pop(L, 1);
  }
  return Value(std::move(map));
}

// Tables marked as math values go to ToValue, so a Vector3 inside a list arrives as a Vector3 and
// not as a map.
Value ContentAt(lua_State* L, Context& c, int index, int depth) {
  if (lua_type(L, index) == LUA_TTABLE && ValueTypeAt(L, c, index) < 0) return TableContent(L, c, index, depth);
  return ToValue(L, c, index);
}

template <class V>
Value MathValue(lua_State* L, Context& c, int index) {
  return Value(Stack<V>::Get(L, c, index));
}

}  // namespace

// The pop comes before the test, so the stack is level again when this throws. A registry without
// the entry yields nil, which lua_touserdata reads as null.
Context& ContextOf(lua_State* L) {
  lua_pushlightuserdata(L, &kContextKey);
  lua_rawget(L, LUA_REGISTRYINDEX);
  auto* c = static_cast<Context*>(lua_touserdata(L, -1));
  lua_pop(L, 1);
  if (c == nullptr) throw InvalidOperationException("This Lua state was not opened by the binding (LuaState)");
  return *c;
}

// Reads the kind number kept in the table's metatable, or gives -1. The index is used only before
// the first push, so a relative one works; lua_getmetatable pushes nothing when it returns 0, so
// the early return leaves the stack level.
int ValueTypeAt(lua_State* L, Context&, int index) {
  if (lua_type(L, index) != LUA_TTABLE || !lua_getmetatable(L, index)) return -1;
  lua_pushlightuserdata(L, &kValueTypeKey);
  lua_rawget(L, -2);
  const int kind = lua_type(L, -1) == LUA_TNUMBER ? static_cast<int>(lua_tonumber(L, -1)) : -1;
  lua_pop(L, 2);
  return kind;
}

std::string TypeNameAt(lua_State* L, Context& c, int index) {
  if (ObjectUserdata* userdata = ToObjectUserdata(L, index)) {
    return userdata->box ? userdata->record->name : "disposed " + userdata->record->name;
  }
  static constexpr const char* kValueTypeNames[kValueTypeCount] = {"Vector2", "Vector3", "Vector4",
                                                                   "Quaternion", "Color", "Rect"};
  if (const int kind = ValueTypeAt(L, c, index); kind >= 0 && kind < kValueTypeCount) return kValueTypeNames[kind];
  const int type = lua_type(L, index);
  return type == LUA_TNONE ? "no value" : lua_typename(L, type);
}

void Mismatch(lua_State* L, Context& c, int index, const std::string& expected) {
  throw ArgumentMismatch(index, expected, TypeNameAt(L, c, index));
}

// Throws on every path, trying the more telling reasons first. The box has to be tested before Get
// is called through it.
void BadSelf(lua_State* L, Context& c, int index, const ClassInfo& cls) {
  if (ObjectUserdata* userdata = ToObjectUserdata(L, index)) {
    const std::string& name = userdata->record->name;
    if (!userdata->box) throw InvalidOperationException(fmt::format("the {} was disposed", name));
    if (userdata->box->Get() == nullptr) {
      throw MissingReferenceException(fmt::format("the {} has been destroyed (IsNull is true)", name));
    }
  }
  throw ArgumentMismatch(index, c.classes->NameOf(cls), TypeNameAt(L, c, index));
}

// Gives 0 for the class itself, 1 for its direct base and -1 when `to` is no ancestor. Classes are
// compared by address, so each needs a single ClassInfo.
int ClassDistance(const ClassInfo& from, const ClassInfo& to) {
  int steps = 0;
  for (const ClassInfo* k = &from; k != nullptr; k = k->base, ++steps) {
    if (k == &to) return steps;
  }
  return -1;
}

// Null means nil, no argument or a destroyed object; a disposed object or one of the wrong class
// throws through Mismatch. The null returns leave *share untouched, so it says nothing then.
void* ObjectAt(lua_State* L, Context& c, int index, const ClassInfo& cls, std::shared_ptr<void>* share) {
  if (lua_type(L, index) <= LUA_TNIL) return nullptr;
  ObjectUserdata* userdata = ToObjectUserdata(L, index);
  if (userdata == nullptr || !userdata->box) Mismatch(L, c, index, c.classes->NameOf(cls));
  void* p = userdata->box->Get();
  if (p == nullptr) return nullptr;  // a destroyed engine object reads as null
  void* cast = userdata->cls == &cls ? p : userdata->cls->CastTo(p, cls);
  if (cast == nullptr) Mismatch(L, c, index, c.classes->NameOf(cls));
  if (share != nullptr) {
    *share = userdata->box->Share();
    if (!*share) Mismatch(L, c, index, c.classes->NameOf(cls) + " shared with C++");
  }
  return cast;
}

// Does not look at the object itself, so a destroyed one still matches by class. Nil scores 1, the
// same as a direct base, where the exact class scores 0.
int MatchObject(lua_State* L, int index, const ClassInfo& cls) {
  if (lua_type(L, index) <= LUA_TNIL) return 1;
  ObjectUserdata* userdata = ToObjectUserdata(L, index);
  if (userdata == nullptr || !userdata->box) return -1;
  return ClassDistance(*userdata->cls, cls);
}

Value ToValue(lua_State* L, Context& c, int index) {
  switch (lua_type(L, index)) {
    case LUA_TNONE:
    case LUA_TNIL:
      return Value();
    case LUA_TBOOLEAN:
      return Value(lua_toboolean(L, index) != 0);
    case LUA_TNUMBER:
      return Value(static_cast<double>(lua_tonumber(L, index)));
    case LUA_TSTRING: {
      std::size_t length = 0;
      const char* text = lua_tolstring(L, index, &length);
      return Value(std::string(text, length));
    }
    case LUA_TTABLE:
      // A plain table gives -1, which falls to the default: it is kept as a reference, where
      // ContentOf would copy it.
      switch (static_cast<ValueType>(ValueTypeAt(L, c, index))) {
        case ValueType::Vector2: return MathValue<Vector2>(L, c, index);
        case ValueType::Vector3: return MathValue<Vector3>(L, c, index);
        case ValueType::Vector4: return MathValue<Vector4>(L, c, index);
        case ValueType::Quaternion: return MathValue<Quaternion>(L, c, index);
        case ValueType::Color: return MathValue<Color>(L, c, index);
        case ValueType::Rect: return MathValue<Rect>(L, c, index);
        default: return ReferenceValue(L, c, index);
      }
    case LUA_TUSERDATA:
      if (ObjectUserdata* userdata = ToObjectUserdata(L, index)) return Value(userdata->box);
      return ReferenceValue(L, c, index);
    default:
      return ReferenceValue(L, c, index);
  }
}

void PushValue(lua_State* L, Context& c, const Value& value) {
  switch (value.Kind()) {
    case ValueKind::Nil: lua_pushnil(L); return;
    case ValueKind::Bool: lua_pushboolean(L, value.AsBool()); return;
    case ValueKind::String: {
      const std::string& text = value.AsString();
      lua_pushlstring(L, text.data(), text.size());
      return;
    }
    case ValueKind::Vector2: Stack<Vector2>::Push(L, c, value.Get<Vector2>()); return;
    case ValueKind::Vector3: Stack<Vector3>::Push(L, c, value.Get<Vector3>()); return;
    case ValueKind::Vector4: Stack<Vector4>::Push(L, c, value.Get<Vector4>()); return;
    case ValueKind::Quaternion: Stack<Quaternion>::Push(L, c, value.Get<Quaternion>()); return;
    case ValueKind::Color: Stack<Color>::Push(L, c, value.Get<Color>()); return;
    case ValueKind::Rect: Stack<Rect>::Push(L, c, value.Get<Rect>()); return;
    case ValueKind::List: {
      const Value::List& list = value.AsList();
      lua_createtable(L, static_cast<int>(list.size()), 0);
      int n = 0;
      for (const Value& element : list) {
        PushValue(L, c, element);
        // The index grows for nil elements as well: a list of 1, nil, 3 puts 3 at index 3 and
        // leaves a hole at 2.
        lua_rawseti(L, -2, ++n);
      }
      return;
    }
    case ValueKind::Map: {
      const Value::Map& map = value.AsMap();
      lua_createtable(L, 0, static_cast<int>(map.size()));
      for (const auto& [key, element] : map) {
        // Lua raises an error when a nil key is set, so such a pair is dropped.
        if (key.IsNil()) continue;
        PushValue(L, c, key);
        PushValue(L, c, element);
        lua_rawset(L, -3);
      }
      return;
    }
    case ValueKind::Object: {
      const auto& box = value.AsObjectBox();
      if (!PushReferenceValue(L, *box)) c.objects->Push(L, box);
      return;
    }
    default:  // Char and every number kind
      // Lua numbers are doubles by default, so a 64-bit integer past 2^53 is rounded:
      // 9007199254740993 arrives as 9007199254740992.
      lua_pushnumber(L, value.ToDouble());
      return;
  }
}

Value ContentOf(lua_State* L, Context& c, int index) { return ContentAt(L, c, index, 0); }

// The span borrows its memory: a Lua string's bytes last only while Lua still holds the string. An
// empty string gives a span of length 0, which differs from nullopt. The exact type test keeps
// lua_tolstring from converting a number in place.
std::optional<std::span<const std::uint8_t>> BytesAt(lua_State* L, int index) {
  if (lua_type(L, index) == LUA_TSTRING) {
    std::size_t length = 0;
    const char* text = lua_tolstring(L, index, &length);
    return std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text), length);
  }
  if (auto writable = WritableBytesAt(L, index)) return *writable;
  return std::nullopt;
}

std::optional<std::span<std::uint8_t>> WritableBytesAt(lua_State* L, int index) {
  ObjectUserdata* userdata = ToObjectUserdata(L, index);
  if (userdata == nullptr || !userdata->box) return std::nullopt;
  Bytes* bytes = userdata->box->As<Bytes>();
  if (bytes == nullptr) return std::nullopt;
  return bytes->Span();
}

}  // namespace kova::platform::lua::detail
