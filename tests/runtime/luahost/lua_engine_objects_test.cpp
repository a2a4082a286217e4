// The object table's upkeep: DisposeObject forgets one object, DisposeNullObject every
// destroyed engine object the scripts still hold.
#include <gtest/gtest.h>

#include "tests/runtime/luahost/lua_host_fixture.h"

namespace kova::testing {
namespace {

// Checks that the translator's object count follows what is disposed. Hold pushes an engine object
// through the Lua binding into the global table `held`, and the tests compare Count() before and
// after a dispose call. SetUp starts the client first, because Hold and Count() work on its live
// state.
class LuaEngineObjects : public LuaHostFixture {
 protected:
  void SetUp() override {
    LuaHostFixture::SetUp();
    WriteScript("Main", "Main = {} held = {} function Main.main() end");
    Start();
  }
  // Hands the object to the scripts, which keep it in `held`.
  void Hold(platform::GameObject* object) {
    lua_State* L = Engine().currClient()->luaState()->L();
    lua_getglobal(L, "held");
    platform::lua::Push(L, object);
    // Appends at length + 1, so the first object lands in held[1]; the call pops the object and
    // leaves the table for lua_pop.
    lua_rawseti(L, -2, static_cast<int>(lua_objlen(L, -2)) + 1);
    lua_pop(L, 1);
  }
};

TEST_F(LuaEngineObjects, DisposeNullObjectDropsTheDestroyedOnes) {
  std::vector<platform::GameObject*> objects;
  for (int i = 0; i < 4; ++i) {
    objects.push_back(platform::GameObject::Create("held" + std::to_string(i)));
    Hold(objects.back());
  }
  const std::size_t before = Engine().luaTranslator()->Count();
  for (int i = 0; i < 3; ++i) platform::Object::DestroyImmediate(objects[i]);
  EXPECT_EQ(Engine().DisposeNullObject(), 3);
  EXPECT_EQ(Engine().luaTranslator()->Count(), before - 3);
  EXPECT_EQ(Engine().DisposeNullObject(), 0);
  // C++ index 3 is Lua index 4: the one object not destroyed still answers.
  EXPECT_EQ(Eval("held[4].name"), "held3");
}

TEST_F(LuaEngineObjects, DisposeObjectForgetsOneObjectAndIgnoresStrangers) {
  platform::GameObject* held = platform::GameObject::Create("held");
  platform::GameObject* stranger = platform::GameObject::Create("stranger");
  Hold(held);
  const std::size_t before = Engine().luaTranslator()->Count();
  Engine().DisposeObject(stranger);
  Engine().DisposeObject(static_cast<platform::Object*>(nullptr));
  EXPECT_EQ(Engine().luaTranslator()->Count(), before);
  Engine().DisposeObject(held);
  EXPECT_EQ(Engine().luaTranslator()->Count(), before - 1);
  // held[1] is still in the Lua table, but reading its name now raises, so pcall gives false.
  EXPECT_EQ(Eval("pcall(function() return held[1].name end)"), "false");
}

}  // namespace
}  // namespace kova::testing
