// References to script values: dotted lookups, calls from C++, table reads, disposal, errors
// in both directions with their tracebacks.
#include <gtest/gtest.h>

#include "tests/platform/lua/lua_fixture.h"

namespace kova::platform::testing {

// A value whose conversion fails halfway: it leaves a value on the stack, then throws.
struct HalfPushed {};

}  // namespace kova::platform::testing

namespace kova::platform::lua {
// A template has to be specialized before its first use, so this stands ahead of the tests. Both
// conversions push a string and then throw, so a caller that pops only the values it has counted
// would leave one behind.
template <>
struct Stack<testing::HalfPushed> {
  static void Push(lua_State* L, Context&, const testing::HalfPushed&) {
    lua_pushliteral(L, "half");
    throw InvalidOperationException("push failed");
  }
  static testing::HalfPushed Get(lua_State* L, Context&, int) {
    lua_pushliteral(L, "half");
    throw InvalidOperationException("read failed");
  }
  static int Match(lua_State*, Context&, int) { return 0; }
  static std::string Expected(Context&) { return "half"; }
};
}  // namespace kova::platform::lua

namespace kova::platform::testing {
namespace {

class ReferenceFixture : public LuaFixture {
 protected:
  // The base setup runs first because BindAnimals needs the state that L() returns.
  void SetUp() override {
    LuaFixture::SetUp();
    BindAnimals(L());
  }
};

TEST_F(ReferenceFixture, DottedNamesGiveReferencesOrNone) {
  // The two literals join into one chunk with nothing between them; after a closing brace Lua
  // needs no separator.
  Run("Main = { main = function() return 'started' end, sub = { deep = function() return 3 end } }"
      "GlobalData = { serverTime = 12 }");
  EXPECT_EQ(state->GetFunction("Main.main")->Invoke<std::string>(), "started");
  EXPECT_EQ(state->GetFunction("Main.sub.deep")->Invoke<int>(), 3);
  EXPECT_EQ(state->GetTable("GlobalData")->GetInt32("serverTime"), 12);
  EXPECT_TRUE(log.infos.empty());

  // The names fail at different points: a missing global with a field after it, a missing last
  // field, a field of a function, a field of a number, and a plain missing global. None may end in
  // a Lua indexing error.
  const char* misses[] = {"Net.recieveHB", "Main.missing", "Main.main.x", "GlobalData.serverTime.y", "Nothing"};
  for (const char* name : misses) EXPECT_FALSE(state->GetFunction(name)) << name;
  EXPECT_FALSE(state->GetTable("Main.main"));  // a function is no table
  // Five function names and one table name make six reports; the successful lookups above added
  // none.
  ASSERT_EQ(log.infos.size(), std::size(misses) + 1);  // one report per miss
  EXPECT_EQ(log.infos[0], "Lua function \"Net.recieveHB\" not found");
  EXPECT_EQ(log.infos.back(), "Lua table \"Main.main\" not found");

  EXPECT_FALSE(state->FindFunction("OnApplicationQuit"));  // no report
  EXPECT_EQ(log.infos.size(), std::size(misses) + 1);
}

TEST_F(ReferenceFixture, CallsCarryEveryKindOfArgument) {
  // select('#', ...) counts nil arguments too. Tables without a metatable are shown with their
  // length and everything else through tostring, so bound objects and vectors print by their own
  // rules.
  Run("function describe(...) local out = {} for i = 1, select('#', ...) do local v = select(i, ...)"
      "  out[i] = (type(v) == 'table' and not getmetatable(v)) and ('table:' .. #v) or tostring(v) end"
      "  return table.concat(out, ' ') end");
  auto describe = state->GetFunction("describe");
  ASSERT_TRUE(describe);
  auto dog = std::make_shared<Dog>("rex");
  // The byte vector arrives as the string 'hi', while the int vector and the Value list become
  // tables of lengths 3 and 2.
  const std::string result = describe->Invoke<std::string>(
      "text", 2.5, 7, true, dog, std::vector<std::uint8_t>{'h', 'i'}, std::vector<int>{1, 2, 3}, Value::List{1, 2},
      Vector2{1, 2});
  EXPECT_EQ(result, "text 2.5 7 true Dog hi table:3 table:2 (1.00, 2.00)");
  // The object arrives as its userdata: its members work.
  Run("function bark(d) return d:Bark(2) end");
  EXPECT_EQ(state->GetFunction("bark")->Invoke<std::string>(dog), "woofwoof");
  // Results as Values, all of them.
  Run("function many() return 1, 'two', nil, true end");
  // The nil in the middle has to keep its place, or the count would be 3 and true would move to
  // index 2.
  const auto values = state->GetFunction("many")->CallValues({});
  ASSERT_EQ(values.size(), 4u);
  EXPECT_EQ(values[0], Value(1.0));
  EXPECT_EQ(values[1], Value("two"));
  EXPECT_TRUE(values[2].IsNil());
  EXPECT_EQ(values[3], Value(true));
}

TEST_F(ReferenceFixture, TableReadsConvertByTheirRules) {
  Run("t = { a = 2.5, b = 3.5, c = -2.5, d = 2.7, flag = true, text = 'x', list = {10, 20, {30}},"
      "      huge = 1e12, nan = 0/0, nested = { k = 'v' }, fn = function() end, [3] = 'three' }");
  auto t = state->GetTable("t");
  ASSERT_TRUE(t);
  struct Case {
    const char* key;
    LuaTable::Rounding rounding;
    std::int32_t expected;
  };
  // The half values tell the modes apart: 3.5 truncates to 3 but rounds to the even 4, while 2.5
  // gives 2 and -2.5 gives -2 either way. 2.7 shows plain rounding, to 3. A missing key reads as
  // 0.
  const Case numbers[] = {
      {"a", LuaTable::Rounding::Truncate, 2},   {"a", LuaTable::Rounding::HalfToEven, 2},
      {"b", LuaTable::Rounding::Truncate, 3},   {"b", LuaTable::Rounding::HalfToEven, 4},
      {"c", LuaTable::Rounding::Truncate, -2},  {"c", LuaTable::Rounding::HalfToEven, -2},
      {"d", LuaTable::Rounding::Truncate, 2},   {"d", LuaTable::Rounding::HalfToEven, 3},
      {"none", LuaTable::Rounding::Truncate, 0},
  };
  for (const Case& c : numbers) EXPECT_EQ(t->GetInt32(c.key, c.rounding), c.expected) << c.key;
  // 1e12 does not fit in 32 bits and NaN is no number to convert, so a table read throws. A bound
  // function's std::int32_t parameter clamps instead, as value_round_trip_test.cpp shows.
  EXPECT_THROW(t->GetInt32("huge"), InvalidCastException);
  EXPECT_THROW(t->GetInt32("nan"), InvalidCastException);
  EXPECT_THROW(t->GetInt32("text"), InvalidCastException);

  EXPECT_TRUE(t->GetBool("flag"));
  EXPECT_FALSE(t->GetBool("none"));
  // By default a missing key reads as false; only this mode turns it into an exception. A value of
  // the wrong type throws in the default mode as well.
  EXPECT_THROW(t->GetBool("none", LuaTable::MissingBool::Error), KeyNotFoundException);
  EXPECT_THROW(t->GetBool("text"), InvalidCastException);

  EXPECT_EQ(t->GetString("text"), "x");
  EXPECT_EQ(t->GetString("none"), "");
  EXPECT_EQ(t->GetString(3), "three");
  // GetText renders values of other types where GetString is used for texts, and it writes a
  // boolean as "True", not as Lua's "true".
  EXPECT_EQ(t->GetText("flag"), "True");
  EXPECT_EQ(t->GetText("a"), "2.5");
  EXPECT_EQ(t->GetText("none"), "");
  const Value::List list = t->GetList("list");
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[1], Value(20.0));
  EXPECT_EQ(list[2].AsList().at(0), Value(30.0));  // element tables by content
  EXPECT_EQ(t->GetTable("nested")->GetString("k"), "v");
  EXPECT_TRUE(t->GetFunction("fn"));
  // A value of another type gives an empty reference here, while the number and bool getters
  // throw.
  EXPECT_FALSE(t->GetTable("text"));
  // The constructor sets eleven named keys and the key 3. Reading "none" several times must not
  // have created it.
  EXPECT_EQ(t->Pairs().size(), 12u);

  t->Set("written", 42);
  EXPECT_EQ(Eval<int>("t.written"), 42);
}

TEST_F(ReferenceFixture, TablesAndFunctionsKeepTheirIdentityInValues) {
  Run("shared = {}; function same(a, b) return rawequal(a, b) end");
  const Value first = state->GetTable("shared")->Get("missing");
  EXPECT_TRUE(first.IsNil());
  // A table read as a Value and pushed back is the same table.
  Run("holder = { inner = shared }");
  const Value inner = state->GetTable("holder")->Get("inner");
  ASSERT_EQ(inner.Kind(), ValueKind::Object);
  EXPECT_NE(inner.AsObject<LuaTable>(), nullptr);
  // The same Value is pushed twice, and rawequal sees one table only if each push hands over the
  // original and not a copy.
  EXPECT_TRUE(state->GetFunction("same")->Invoke<bool>(inner, inner));
  EXPECT_EQ(inner, state->GetTable("holder")->Get("inner"));  // equal by identity
}

TEST_F(ReferenceFixture, DisposalReturnsRegistrySlots) {
  Run("function f() end; t = {}");
  const int before = RegistryLength();
  for (int i = 0; i < 10000; ++i) {
    // Each pass gives up its references in two ways: f by Dispose, copy and t by leaving the
    // scope. The copy has to stay valid to destroy after f is disposed.
    auto f = state->GetFunction("f");
    auto t = state->GetTable("t");
    LuaFunction copy = *f;
    f->Dispose();
    EXPECT_FALSE(*f);
  }
  // One slot lost per pass would add ten thousand entries; the slack of 3 leaves room only for
  // slots kept for reuse.
  EXPECT_LE(RegistryLength(), before + 3);
  // Delegates and object pushes give their slots back too.
  Run("function cb() end");
  for (int i = 0; i < 10000; ++i) {
    lua_getglobal(L(), "cb");
    auto callback = lua::Get<std::function<void()>>(L(), -1);
    // The function leaves the stack while callback still refers to it, so the delegate cannot rely
    // on the stack and must hold a reference of its own until the end of the pass.
    lua_pop(L(), 1);
  }
  EXPECT_LE(RegistryLength(), before + 3);
}

TEST_F(ReferenceFixture, ReferencesOutlivingTheirStateTurnInert) {
  Run("function f() return 1 end; t = { x = 1 }");
  auto f = state->GetFunction("f");
  auto t = state->GetTable("t");
  // The state goes first while f and t still refer into it. Both have to notice this themselves: f
  // tests as false, and calls and reads throw instead of touching the dead state.
  state.reset();
  EXPECT_FALSE(*f);
  EXPECT_THROW(f->Call(), InvalidOperationException);
  EXPECT_THROW(t->GetInt32("x"), InvalidOperationException);
  f->Dispose();  // harmless
}

TEST_F(ReferenceFixture, LuaErrorsReachCppWithMessageAndTraceback) {
  state->DoString("function inner() error('bad thing') end\nfunction outer() inner() end", "@game.lua");
  try {
    state->GetFunction("outer")->Call();
    // Without this the test would pass when nothing is thrown, since the checks stand in the
    // handler.
    FAIL() << "no exception";
  } catch (const LuaException& e) {
    EXPECT_EQ(e.Message(), "game.lua:1: bad thing");
    EXPECT_NE(e.Traceback().find("stack traceback:"), std::string::npos);
    EXPECT_NE(e.Traceback().find("in function 'inner'"), std::string::npos);
    // outer is called straight from C++, so Lua knows no name for it and shows the line where it
    // was defined; inner is called by name from a script.
    EXPECT_NE(e.Traceback().find("game.lua:2: in function <game.lua:2>"), std::string::npos) << e.Traceback();
  }
  // A parse error carries the parser's message; a non-string error object is described.
  EXPECT_THROW(state->DoString("x = = 1"), LuaException);
  try {
    state->DoString("error({})");
  } catch (const LuaException& e) {
    EXPECT_EQ(e.Message(), "(error object is a table value)");
  }
  // A result of the wrong type.
  Run("function text() return 'x' end");
  EXPECT_THROW(state->GetFunction("text")->Invoke<int>(), InvalidCastException);
}

TEST_F(ReferenceFixture, CallsLeaveTheStackAsTheyFoundIt) {
  Run("function f(x) return x, x end; function bad() error('no') end");
  auto f = state->GetFunction("f");
  auto bad = state->GetFunction("bad");
  // The host clears the stack now and then, and pushes values of its own.
  for (int clear : {0, 1}) {
    // The second round empties the stack, including anything the state keeps at its bottom. Calls
    // may not depend on such a value still being there, and the traceback below must appear in
    // both rounds.
    if (clear) lua_settop(L(), 0);
    lua_pushliteral(L(), "host value");
    const int top = lua_gettop(L());
    f->Call(1);
    // f returns two values; Invoke<int> reads the first, and the second has to be dropped as well
    // for the top to match.
    EXPECT_EQ(f->Invoke<int>(2), 2);
    EXPECT_THROW(bad->Call(), LuaException);
    try {
      bad->Call();
    } catch (const LuaException& e) {
      EXPECT_NE(e.Traceback().find("stack traceback:"), std::string::npos);
    }
    EXPECT_EQ(lua_gettop(L()), top);
    EXPECT_STREQ(lua_tostring(L(), top), "host value");
  }
}

TEST_F(ReferenceFixture, FailedConversionsLeaveTheStackAsTheyFoundIt) {
  Run("function f(...) return 1 end");
  auto f = state->GetFunction("f");
  // With the standing handler, and with a stack the host cleared and filled.
  for (int clear : {0, 1}) {
    if (clear) lua_settop(L(), 0);
    lua_pushliteral(L(), "host value");
    const int top = lua_gettop(L());
    // The three calls fail at different points: on the second argument, after 1 is already pushed;
    // on reading the result, after the function has run; and on the first argument. Each leaves a
    // different number of values to clear, besides the "half" string.
    EXPECT_THROW(f->Call(1, HalfPushed{}), InvalidOperationException);
    EXPECT_THROW(f->Invoke<HalfPushed>(), InvalidOperationException);
    EXPECT_THROW(f->Invoke<int>(HalfPushed{}), InvalidOperationException);
    EXPECT_EQ(lua_gettop(L()), top) << "cleared: " << clear;
    EXPECT_STREQ(lua_tostring(L(), top), "host value");
    // A normal call still works after the failures and leaves the stack level too.
    EXPECT_EQ(f->Invoke<int>(), 1);
    EXPECT_EQ(lua_gettop(L()), top);
  }
}

TEST_F(ReferenceFixture, CppExceptionsReachLuaWithTheirMessage) {
  // Animal is already registered by BindAnimals; this opens it again and adds one method.
  lua::Class<Animal>(L(), "Animal").Method("Explode", [](Animal&) -> int {
    throw IndexOutOfRangeException("index 9 is outside 0..3");
  });
  // Caught by the script: the message as a Lua error, with the script's position.
  Run("ok, message = pcall(function() local n = Animal.New():Explode() return n end)");
  EXPECT_FALSE(Eval<bool>("ok"));
  // The parts are the script's position, the class and method called, and the C++ exception's own
  // text.
  EXPECT_EQ(Eval<std::string>("message"), "chunk:1: Animal.Explode: index 9 is outside 0..3");
  // Not caught: through the script back to C++, with the traceback of the script's frames.
  const int top = lua_gettop(L());
  state->DoString("function run()\n  local n = Animal.New():Explode()\n  return n\nend", "@game.lua");
  try {
    state->GetFunction("run")->Call();
    FAIL() << "no exception";
  } catch (const LuaException& e) {
    EXPECT_EQ(e.Message(), "game.lua:2: Animal.Explode: index 9 is outside 0..3");
    EXPECT_NE(e.Traceback().find("game.lua:2: in function <game.lua:1>"), std::string::npos) << e.Traceback();
  }
  EXPECT_EQ(lua_gettop(L()), top);
  // Tracebacks on demand.
  EXPECT_NE(state->Traceback("here").find("here\nstack traceback:"), std::string::npos);
}

}  // namespace
}  // namespace kova::platform::testing
