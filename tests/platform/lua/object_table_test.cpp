// The object table: one userdata per object, weak entries, dropped entries, and engine objects
// that turn null when destroyed.
#include <gtest/gtest.h>

#include "platform/engine.h"
#include "tests/platform/lua/lua_fixture.h"

namespace kova::platform::testing {
namespace {

class ObjectTableFixture : public LuaEngineFixture {
 protected:
  // BindAnimals needs the state that the base has just created.
  void SetUp() override {
    LuaEngineFixture::SetUp();
    BindAnimals(L());
  }
  LuaObjectTable& objects() { return state->ObjectTable(); }
};

TEST_F(ObjectTableFixture, SameObjectIsTheSameUserdata) {
  auto dog = std::make_shared<Dog>("rex");
  GameObject* go = GameObject::Create("hero");
  lua::Push(L(), dog);
  lua::Push(L(), dog);
  // Identity follows the object, not the pointer type or who owns it: a raw Animal* to the same
  // Dog finds the userdata made for the shared_ptr.
  lua::Push(L(), static_cast<Animal*>(dog.get()));  // another box, the same object
  lua::Push(L(), go);
  lua::Push(L(), go);
  // The five pushes sit at -5 to -1: three for the dog, then two for the GameObject. The checks
  // compare within each group.
  EXPECT_TRUE(lua_rawequal(L(), -5, -4));
  EXPECT_TRUE(lua_rawequal(L(), -5, -3));
  EXPECT_TRUE(lua_rawequal(L(), -2, -1));
  lua_settop(L(), 0);
  // Five pushes made two entries, one per object.
  EXPECT_EQ(objects().Count(), 2u);
  SetGlobal("d", dog);
  Run("same = d == (function(x) return x end)(d)");
  EXPECT_TRUE(Eval<bool>("same"));
}

TEST_F(ObjectTableFixture, TheScriptSharesAPlainObjectUntilItLetsGo) {
  auto dog = std::make_shared<Dog>("rex");
  std::weak_ptr<Dog> watch = dog;
  SetGlobal("d", dog);
  // From here the userdata holds the only share, so the dog survives the collection just because
  // the global d still reaches it.
  dog.reset();
  state->Collect();
  ASSERT_FALSE(watch.expired());
  EXPECT_EQ(Eval<std::string>("d:Bark(1)"), "woof");
  Run("d = nil");
  // With d cleared the userdata is garbage; collecting it releases the last share and removes its
  // entry.
  state->Collect();
  EXPECT_TRUE(watch.expired());
  EXPECT_EQ(objects().Count(), 0u);
}

TEST_F(ObjectTableFixture, CollectedObjectsLeaveTheTableFlat) {
  // Collecting first gives a baseline free of leftovers from SetUp, so the later comparison sees
  // only what the loop leaves behind.
  state->Collect();
  const std::size_t before = objects().Count();
  // Each animal loses its only reference when its iteration ends. An entry that outlived its
  // userdata would raise the count by up to 20000.
  Run("for i = 1, 20000 do local a = Animal.New('a' .. i); a.legs = i end");
  state->Collect();
  EXPECT_EQ(objects().Count(), before);
}

TEST_F(ObjectTableFixture, ADroppedEntryMakesItsUserdataRaise) {
  auto dog = std::make_shared<Dog>("rex");
  std::weak_ptr<Dog> watch = dog;
  SetGlobal("d", dog);
  // The result tells whether an entry was dropped, so the second call on the same object returns
  // false.
  EXPECT_TRUE(objects().DisposeObject(*BoxShared(dog)));
  EXPECT_FALSE(objects().DisposeObject(*BoxShared(dog)));  // nothing left to drop
  // This was the last share. The global d still reaches its userdata, yet that no longer keeps the
  // dog alive.
  dog.reset();
  EXPECT_TRUE(watch.expired());  // the script's share went with the entry
  EXPECT_EQ(ErrorOf("d:Bark(1)"), "chunk:1: Dog.Bark: the Dog was disposed");
  EXPECT_TRUE(Eval<bool>("IsNull(d)"));
  EXPECT_EQ(Eval<std::string>("tostring(d)"), "Dog (disposed)");
  // Pushing the object again gives a new, working userdata.
  auto again = std::make_shared<Dog>("max");
  SetGlobal("e", again);
  EXPECT_FALSE(Eval<bool>("IsNull(e) or rawequal(d, e)"));
}

TEST_F(ObjectTableFixture, DestroyedEngineObjectsAreNullUntilDropped) {
  GameObject* kept = GameObject::Create("kept");
  std::vector<GameObject*> doomed = {GameObject::Create("a"), GameObject::Create("b"), GameObject::Create("c")};
  SetGlobal("kept", kept);
  for (std::size_t i = 0; i < doomed.size(); ++i) SetGlobal(("g" + std::to_string(i)).c_str(), doomed[i]);
  EXPECT_FALSE(Eval<bool>("IsNull(g0) or IsNull(kept)"));
  EXPECT_EQ(Eval<std::string>("tostring(g0)"), "a (GameObject)");

  Object::Destroy(doomed[0]);  // deferred to the frame's end
  // Destroy only marks the object until the frame ends, so scripts can still use it here; IsNull
  // turns true after StepFrames.
  EXPECT_FALSE(Eval<bool>("IsNull(g0)"));
  StepFrames();
  Object::DestroyImmediate(doomed[1]);
  Object::DestroyImmediate(doomed[2]);
  EXPECT_TRUE(Eval<bool>("IsNull(g0) and IsNull(g1) and IsNull(g2)"));
  EXPECT_FALSE(Eval<bool>("IsNull(kept)"));
  // The message names the member by the class that declares it, Object, but the instance by its
  // actual type, GameObject.
  EXPECT_EQ(ErrorOf("return g1.name"), "chunk:1: Object.name: the GameObject has been destroyed (IsNull is true)");
  EXPECT_EQ(ErrorOf("g1:SetActive(false)"),
            "chunk:1: GameObject.SetActive: the GameObject has been destroyed (IsNull is true)");

  // kept and the three doomed objects: destroying an object nulls its userdata but does not remove
  // its entry.
  EXPECT_EQ(objects().Count(), 4u);  // entries stay until dropped
  const auto entries = objects().Entries();
  EXPECT_EQ(std::count_if(entries.begin(), entries.end(), [](const auto& e) { return e.destroyed; }), 3);
  // Returns how many entries it dropped: the three destroyed ones, then none on the second call.
  // kept is untouched.
  EXPECT_EQ(objects().DisposeNullObjects(), 3);
  EXPECT_EQ(objects().DisposeNullObjects(), 0);
  EXPECT_EQ(objects().Count(), 1u);
  // The userdata outlives its entry and must still read as null.
  EXPECT_TRUE(Eval<bool>("IsNull(g1)"));
  EXPECT_EQ(Eval<std::string>("kept.name"), "kept");
}

TEST_F(ObjectTableFixture, ANewObjectIsNeverTheUserdataOfADestroyedOne) {
  // Address reuse is up to the allocator, so the test repeats to give it many chances to happen.
  for (int round = 0; round < 20; ++round) {
    GameObject* old = GameObject::Create("old");
    SetGlobal("old", old);
    Object::DestroyImmediate(old);
    StepFrames();  // its memory goes back; the next object may take the same address
    GameObject* fresh = GameObject::Create("fresh");
    SetGlobal("fresh", fresh);
    ASSERT_TRUE(Eval<bool>("IsNull(old) and not IsNull(fresh) and not rawequal(old, fresh)")) << round;
    EXPECT_EQ(Eval<std::string>("fresh.name"), "fresh");
    // Frees this object too, so that later rounds can reuse its memory as well.
    Object::DestroyImmediate(fresh);
  }
}

TEST_F(ObjectTableFixture, EntriesListTheTableForAMemoryDump) {
  GameObject* go = GameObject::Create("hero");
  auto cat = std::make_shared<Cat>("tom");
  SetGlobal("go", go);
  SetGlobal("cat", cat);
  Object::DestroyImmediate(go);
  auto entries = objects().Entries();
  // Sorting by handle gives the checks a fixed order without relying on how Entries lists them. go
  // was pushed first and has the lower handle.
  std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.handle < b.handle; });
  ASSERT_EQ(entries.size(), 2u);
  // A destroyed object is listed under the key "null", but its type name is kept, so a dump can
  // still tell what it was.
  EXPECT_EQ(entries[0].key, "null");
  EXPECT_EQ(entries[0].typeName, "GameObject");
  EXPECT_TRUE(entries[0].destroyed);
  EXPECT_EQ(entries[1].key, "Cat");
  EXPECT_EQ(entries[1].typeName, "Cat");
  EXPECT_FALSE(entries[1].destroyed);
  EXPECT_LT(entries[0].handle, entries[1].handle);
  EXPECT_EQ(objects().HandleOf(*BoxShared(cat)), entries[1].handle);
}

}  // namespace
}  // namespace kova::platform::testing
