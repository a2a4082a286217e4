// Transform.position and localPosition through the traced members: the bound members' answers
// and errors, in compiled loops too, with handles that go stale; and what scripts can reach of
// ffi (nothing).
#include <gtest/gtest.h>

#include <string>

#include "platform/engine.h"
#include "platform/ui/rect_transform.h"
#include "tests/platform/lua/lua_fixture.h"

namespace kova::platform::testing {
namespace {

class FfiMembersTest : public LuaEngineFixture {
 protected:
  void SetUp() override {
    LuaEngineFixture::SetUp();
    parent = GameObject::Create("parent");
    child = GameObject::Create("child");
    child->transform()->SetParent(parent->transform());
    parent->transform()->SetLocalPosition({10, 20, 30});
    child->transform()->SetLocalPosition({1, 2, 3});
    SetGlobal("p", parent->transform());
    SetGlobal("t", child->transform());
  }
  Vector3 EvalVector(const std::string& expression) {
    Run("__v = " + expression);
    return Vector3{Eval<float>("__v.x"), Eval<float>("__v.y"), Eval<float>("__v.z")};
  }
  // The error of a traced member's line, and of the same line on localScale (a property bound
  // the same way that takes the bound way only), named alike.
  void ExpectSameErrorAsBound(const std::string& line) {
    std::string bound = ErrorOf(std::string(line).replace(line.find("localPosition"), 13, "localScale"));
    for (std::size_t at; (at = bound.find("localScale")) != std::string::npos;) bound.replace(at, 10, "localPosition");
    EXPECT_FALSE(bound.empty()) << line;
    EXPECT_EQ(ErrorOf(line), bound) << line;
  }

  GameObject* parent = nullptr;
  GameObject* child = nullptr;
};

// The accessors of a class's property as its objects find them: Lua functions once traced.
bool Traced(lua_State* L, const ClassInfo& cls, const char* property) {
  lua::detail::ClassRecord& r = lua::detail::ContextOf(L).classes->RecordFor(L, cls);
  bool traced = true;
  for (int table : {r.getters, r.setters}) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, table);
    lua_getfield(L, -1, property);
    traced = traced && lua_isfunction(L, -1) && !lua_iscfunction(L, -1);
    lua_pop(L, 2);
  }
  return traced;
}

TEST_F(FfiMembersTest, ReadsAndWritesAreTheBoundMembers) {
  for (const ClassInfo* cls : {&ClassOf<Transform>(), &ClassOf<RectTransform>()}) {
    EXPECT_TRUE(Traced(L(), *cls, "localPosition")) << cls->name;
    EXPECT_TRUE(Traced(L(), *cls, "position")) << cls->name;
    EXPECT_FALSE(Traced(L(), *cls, "localScale")) << cls->name;
  }
  EXPECT_EQ(EvalVector("t.localPosition"), (Vector3{1, 2, 3}));
  EXPECT_EQ(EvalVector("t.position"), (Vector3{11, 22, 33}));
  // A value-type table of its own: the Vector3 metatable, a copy.
  EXPECT_TRUE(Eval<bool>("getmetatable(t.localPosition) == getmetatable(Vector3.New())"));
  EXPECT_TRUE(Eval<bool>("t.localPosition ~= nil and not rawequal(t.localPosition, t.localPosition)"));
  EXPECT_EQ(Eval<std::string>("tostring(t.localPosition)"), Eval<std::string>("tostring(Vector3.New(1, 2, 3))"));

  Run("t.localPosition = Vector3.New(4, 5, 6)");
  EXPECT_EQ(child->transform()->localPosition(), (Vector3{4, 5, 6}));
  Run("t.position = Vector3.New(0, 0, 0)");
  EXPECT_EQ(child->transform()->localPosition(), (Vector3{-10, -20, -30}));
  // What only the bound way takes: nil (the empty vector), another table type's copy.
  Run("t.localPosition = nil");
  EXPECT_EQ(child->transform()->localPosition(), (Vector3{0, 0, 0}));
  Run("local v = setmetatable({x = 7, y = 8, z = 9}, getmetatable(Vector3.New())); t.localPosition = v");
  EXPECT_EQ(child->transform()->localPosition(), (Vector3{7, 8, 9}));
}

TEST_F(FfiMembersTest, CompiledLoopsReadAndWriteEveryStep) {
  Run(R"(
    local sum = 0
    for i = 1, 3000 do
      t.localPosition = Vector3.New(i, -i, 0.5)
      local v = t.localPosition
      sum = sum + v.x + v.y + t.position.z
    end
    result = sum)");
  EXPECT_EQ(Eval<double>("result"), 3000 * 30.5);
  EXPECT_EQ(child->transform()->localPosition(), (Vector3{3000, -3000, 0.5f}));
}

TEST_F(FfiMembersTest, RectTransformsReadTracedAndWriteTheBoundWay) {
  GameObject* ui = GameObject::Create("ui");
  auto* rect = ui->AddComponent<RectTransform>();
  rect->SetLocalPosition({3, 4, 0});
  SetGlobal("r", static_cast<Transform*>(rect));
  EXPECT_EQ(EvalVector("r.localPosition"), (Vector3{3, 4, 0}));
  Run("for i = 1, 500 do r.localPosition = Vector3.New(i, 2, 0) end");
  EXPECT_EQ(rect->localPosition(), (Vector3{500, 2, 0}));
  EXPECT_EQ(rect->anchoredPosition(), (Vector2{500, 2}));
}

TEST_F(FfiMembersTest, ErrorsAreTheBoundMembersErrors) {
  ExpectSameErrorAsBound("t.localPosition = 5");
  ExpectSameErrorAsBound("t.localPosition = {x = 1, y = 2, z = 3}");
  ExpectSameErrorAsBound("t.localPosition = setmetatable({x = 1, y = 'a', z = 3}, getmetatable(Vector3.New()))");
  ExpectSameErrorAsBound("local g = getmetatable(t).__index; return g(p.gameObject, 'localPosition')");
  // After a handle was given out: the object destroyed, then disposed.
  Run("local v = t.localPosition");
  Object::DestroyImmediate(child);
  ExpectSameErrorAsBound("local v = t.localPosition");
  ExpectSameErrorAsBound("t.localPosition = Vector3.New(1, 2, 3)");
  Run("local v = p.localPosition");
  state->ObjectTable().DisposeObject(parent->transform());
  ExpectSameErrorAsBound("local v = p.localPosition");
  ExpectSameErrorAsBound("p.localPosition = Vector3.New(1, 2, 3)");
}

TEST_F(FfiMembersTest, AStaleHandleNeverReachesTheSlotsNextObject) {
  Run("local v = t.localPosition");
  Object::DestroyImmediate(child);
  StepFrames();  // the object's memory and slot are free for the next objects
  for (int i = 0; i < 8; ++i) GameObject::Create("new")->transform()->SetLocalPosition({9, 9, 9});
  EXPECT_NE(ErrorOf("for i = 1, 300 do local v = t.localPosition end"), "");
  EXPECT_NE(ErrorOf("for i = 1, 300 do t.localPosition = Vector3.New() end"), "");
}

TEST_F(FfiMembersTest, ScriptsReachNoFfi) {
  Run("local v = t.localPosition; t.localPosition = v; local w = t.position");
  EXPECT_TRUE(Eval<bool>("package.loaded.ffi == nil and package.preload.ffi == nil and rawget(_G, 'ffi') == nil"));
  // A 64-bit literal makes a cdata number; it no longer brings the module back.
  EXPECT_EQ(Eval<std::string>("type(loadstring('return 1LL')())"), "cdata");
  EXPECT_TRUE(Eval<bool>("package.loaded.ffi == nil"));
  EXPECT_TRUE(Eval<bool>("type(t.localPosition.x) == 'number' and type(t.position.z) == 'number'"));
}

}  // namespace
}  // namespace kova::platform::testing
