// The scene objects' members the scripts use, through a real engine.
#include <gtest/gtest.h>

#include "platform/engine.h"
#include "tests/platform/lua/lua_fixture.h"

namespace kova::platform::testing {
namespace {

using SceneBindingFixture = LuaEngineFixture;

TEST_F(SceneBindingFixture, GameObjectsAndTransformsFromScripts) {
  GameObject* root = GameObject::Create("root");
  GameObject* child = GameObject::Create("child");
  GameObject* leaf = GameObject::Create("leaf");
  // The chain is root, child, leaf, so both the relative path 'child/leaf' and root's inactive
  // state have two levels to cross.
  child->transform()->SetParent(root->transform());
  leaf->transform()->SetParent(child->transform());

  Run("root = GameObject.Find('root'); t = root.transform");
  EXPECT_EQ(Eval<std::string>("root.name"), "root");
  EXPECT_TRUE(Eval<bool>("root.activeSelf"));
  EXPECT_EQ(Eval<int>("t.childCount"), 1);
  EXPECT_EQ(Eval<std::string>("t:GetChild(0).name"), "child");
  EXPECT_EQ(Eval<std::string>("t:Find('child/leaf').name"), "leaf");
  EXPECT_TRUE(Eval<bool>("t:Find('nothing') == nil"));
  // rawequal skips metamethods, so this holds only if reading parent gives the very value already
  // kept in t, not a second wrapper for the same transform.
  EXPECT_TRUE(Eval<bool>("rawequal(t:GetChild(0).parent, t)"));
  EXPECT_TRUE(Eval<bool>("rawequal(root:GetComponent('Transform'), t)"));
  EXPECT_TRUE(Eval<bool>("root:GetComponent('NoSuchType') == nil"));
  EXPECT_TRUE(Eval<bool>("rawequal(t.gameObject, root) and rawequal(t:GetComponent('Transform'), t)"));
  EXPECT_TRUE(Eval<bool>("GameObject.Find('nobody') == nil"));

  Run("root.name = 'renamed'; root:SetActive(false)");
  EXPECT_EQ(root->name(), "renamed");
  EXPECT_FALSE(root->activeSelf());
  // leaf was never switched off itself; it counts as inactive because root, two levels up, is.
  EXPECT_FALSE(leaf->activeInHierarchy());

  Run("t.position = Vector3.New(1, 2, 3); t.localScale = Vector3.New(2, 2, 2)");
  Run("c = t:GetChild(0); c.localPosition = Vector3.New(1, 0, 0)");
  EXPECT_EQ(root->transform()->position(), (Vector3{1, 2, 3}));
  // The world position is the parent's position plus its scale times the local one: x = 1 + 2 * 1
  // = 3, while y and z stay at 2 and 3.
  EXPECT_EQ(child->transform()->position(), (Vector3{3, 2, 3}));
  EXPECT_EQ(Eval<float>("c.position.x"), 3);
  // A copy: writing its field changes nothing until it is assigned back.
  Run("p = c.localPosition; p.y = 5");
  EXPECT_EQ(child->transform()->localPosition().y, 0);
  Run("c.localPosition = p");
  EXPECT_EQ(child->transform()->localPosition().y, 5);

  // leaf is detached by method and child by property, which leaves root without children.
  Run("leafT = c:Find('leaf'); leafT:SetParent(nil); c.parent = nil");
  EXPECT_EQ(leaf->transform()->parent(), nullptr);
  EXPECT_EQ(child->transform()->parent(), nullptr);
  Run("leafT:SetParent(t, false)");
  EXPECT_EQ(leaf->transform()->parent(), root->transform());
  // The one child is now leaf, since child stays detached.
  EXPECT_EQ(Eval<int>("t.childCount"), 1);
}

}  // namespace
}  // namespace kova::platform::testing
