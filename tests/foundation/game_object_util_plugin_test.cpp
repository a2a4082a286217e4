/*
 * Checks the name lookups of GameObjectUtil_Plugin against a small object tree with repeated names
 * and an inactive branch. The fixture builds the tree again for each test, and the tests search it
 * from the root for a transform, for an object, or for a component whose type is given as text. A
 * lookup that finds nothing must come back as a null pointer.
 */
#include "foundation/game_object_util_plugin.h"

#include <gtest/gtest.h>

#include "platform/reflection.h"
#include "platform/testing.h"

namespace kova {
namespace {

using platform::GameObject;
using platform::Transform;

class Marker : public platform::Behaviour {};

// root
//   hidden (inactive)
//     target        <- the first "target" depth first
//   open
//     target
//     root          <- a descendant named like the root
class ObjectTree : public platform::testing::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    platform::Types::Register<Marker, platform::Behaviour>("Kova.Test.Marker", "FoundationTests");
    root_ = GameObject::Create("root");
    GameObject* hidden = Child(root_, "hidden");
    deep_ = Child(hidden, "target");
    deep_->AddComponent<Marker>();
    GameObject* open = Child(root_, "open");
    Child(open, "target");
    Child(open, "root");
    // The first "target" now sits under an inactive parent, so a search that skipped inactive
    // objects would return the one under "open" instead.
    hidden->SetActive(false);
  }
  static GameObject* Child(GameObject* parent, const char* name) {
    GameObject* child = GameObject::Create(name);
    child->transform()->SetParent(parent->transform());
    return child;
  }

  GameObject* root_ = nullptr;
  GameObject* deep_ = nullptr;
};

TEST_F(ObjectTree, GetChildByNameSearchesDepthFirstWithInactiveObjectsAndTheRootItself) {
  Transform* root = root_->transform();
  // The start itself is compared before its descendants; otherwise the object named "root" under
  // "open" would be returned.
  EXPECT_EQ(GameObjectUtil_Plugin::GetChildByName(root, "root"), root);
  EXPECT_EQ(GameObjectUtil_Plugin::GetChildByName(root, "target"), deep_->transform());
  EXPECT_EQ(GameObjectUtil_Plugin::GetChildObjByName(root, "target"), deep_);
  EXPECT_EQ(GameObjectUtil_Plugin::GetChildByName(root, "Target"), nullptr);
  EXPECT_EQ(GameObjectUtil_Plugin::GetChildObjByName(root, "none"), nullptr);
  EXPECT_EQ(GameObjectUtil_Plugin::GetChildByName(nullptr, "root"), nullptr);
}

TEST_F(ObjectTree, GetChildComponentFindsTheComponentByTypeName) {
  Transform* root = root_->transform();
  EXPECT_EQ(GameObjectUtil_Plugin::GetChildComponent(root, "target", "Kova.Test.Marker"), deep_->GetComponent<Marker>());
  // The name of a base type also finds a component of a derived type.
  EXPECT_EQ(GameObjectUtil_Plugin::GetChildComponent(root, "target", "Behaviour"), deep_->GetComponent<Marker>());
  EXPECT_EQ(GameObjectUtil_Plugin::GetChildComponent(root, "open", "Kova.Test.Marker"), nullptr);
  EXPECT_EQ(GameObjectUtil_Plugin::GetChildComponent(root, "none", "Transform"), nullptr);
  // A Transform counts as a component here, so this lookup gives the same pointer as the search by
  // name.
  EXPECT_EQ(GameObjectUtil_Plugin::GetChildComponent(root, "open", "Transform"),
            GameObjectUtil_Plugin::GetChildByName(root, "open"));
}

}  // namespace
}  // namespace kova
