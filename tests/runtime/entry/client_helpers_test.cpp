/*
 * Checks the small helpers of the client entry on real object trees, and the "connecting" view
 * that animates on the frame loop. The helper tests share one four-object tree with an inactive
 * branch, because searching, tagging and layering treat inactive objects differently. The view
 * tests pack a tiny prefab, then drive the loop by hand with a clock of their own, so the label's
 * dots advance by counted passes instead of real time.
 */
#include <gtest/gtest.h>

#include "foundation/assembly_loader.h"
#include "foundation/loop_manager.h"
#include "runtime/entry/cooling_manager.h"
#include "runtime/entry/game_constants.h"
#include "runtime/entry/game_object_util.h"
#include "tests/runtime/support/asset_fixture.h"

namespace kova::testing {
namespace {

using platform::GameObject;

class ClientHelpersTest : public AssetFixture {
 protected:
  // root > a (inactive) > b; root > c
  void SetUp() override {
    AssetFixture::SetUp();
    root_ = GameObject::Create("root");
    a_ = GameObject::Create("a");
    b_ = GameObject::Create("b");
    c_ = GameObject::Create("c");
    a_->transform()->SetParent(root_->transform());
    b_->transform()->SetParent(a_->transform());
    c_->transform()->SetParent(root_->transform());
    // Switching a off also makes b inactive in the hierarchy, though b's own flag stays on; c
    // remains the one active descendant.
    a_->SetActive(false);
  }
  GameObject* root_ = nullptr;
  GameObject* a_ = nullptr;
  GameObject* b_ = nullptr;
  GameObject* c_ = nullptr;
};

TEST_F(ClientHelpersTest, FindsDescendantsUnderInactiveParentsAndTheObjectItself) {
  EXPECT_EQ(GameObjectUtil::GetChildByName(root_->transform(), "root"), root_->transform());
  EXPECT_EQ(GameObjectUtil::GetChildObjByName(root_->transform(), "b"), b_);
  EXPECT_EQ(GameObjectUtil::GetChildByName(root_->transform(), "none"), nullptr);
  EXPECT_EQ(GameObjectUtil::GetChildByName(nullptr, "b"), nullptr);
}

// SetGameObjTag skips a and, below it, b, so they keep their old tag. SetGameObjTagAndLayer is not
// limited that way: it gives the tag to the inactive branch along with the layer.
TEST_F(ClientHelpersTest, LayersReachTheWholeSubtreeAndTagsOnlyActiveDescendants) {
  GameObjectUtil::SetGameObjTag(root_, "Player");
  EXPECT_EQ(root_->tag(), "Player");
  EXPECT_EQ(c_->tag(), "Player");
  EXPECT_NE(a_->tag(), "Player");
  EXPECT_NE(b_->tag(), "Player");
  GameObjectUtil::SetGameObjLayer(root_, 9);
  for (GameObject* o : {root_, a_, b_, c_}) EXPECT_EQ(o->layer(), 9) << o->name();
  GameObjectUtil::SetGameObjTagAndLayer(root_, "Trigger", 5);
  for (GameObject* o : {root_, a_, b_, c_}) {
    EXPECT_EQ(o->tag(), "Trigger") << o->name();
    EXPECT_EQ(o->layer(), 5) << o->name();
  }
}

TEST_F(ClientHelpersTest, AddComponentByNameAddsOnceAndUnknownNamesGiveNull) {
  AssemblyLoader::Instance()->InitAssemble();  // boot records the code modules at start-up
  platform::Component* first = GameObjectUtil::AddComponent(c_, "Image");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(GameObjectUtil::AddComponent(c_, "Image"), first);
  EXPECT_EQ(c_->GetComponents<platform::Image>().size(), 1u);
  EXPECT_EQ(GameObjectUtil::AddComponent(c_, "No.Such.Type"), nullptr);
  GameObjectUtil::AddComponent(b_, "Image");
  // Both Images count, c's and the one on b, which sits under the inactive a.
  EXPECT_EQ(GameObjectUtil::GetComponentsInChildren(root_->transform(), "Image").size(), 2u);
  EXPECT_EQ(GameObjectUtil::GetChildComponent(root_->transform(), "b", "Image"), b_->GetComponent<platform::Image>());
}

// ChangeAct leaves an attack as it is even with a mount value of 3, and leaves any action here
// alone at 0. A mounted action gains the "Mount_" prefix, and "Stand1" also becomes "Idle1" on the
// way.
TEST_F(ClientHelpersTest, MountedActionsAndFightActions) {
  EXPECT_EQ(Avatar3DConstant::ChangeAct("Attack1", 3), "Attack1");
  EXPECT_EQ(Avatar3DConstant::ChangeAct("Run1", 0), "Run1");
  EXPECT_EQ(Avatar3DConstant::ChangeAct("Stand1", 2), "Mount_Idle1");
  EXPECT_EQ(Avatar3DConstant::ChangeActWhenOnMount("Run1"), "Mount_Run1");
  EXPECT_EQ(Avatar3DConstant::ChangeActWhenOnMount("Hurt1"), "Mount_Hurt1");
  EXPECT_TRUE(Avatar3DConstant::IsFightAct("BigSkill2"));
  EXPECT_TRUE(Avatar3DConstant::IsFightAct("Attack3"));
  EXPECT_FALSE(Avatar3DConstant::IsFightAct("Walk1"));
}

class CoolingManagerTest : public AssetFixture {
 protected:
  void SetUp() override {
    AssetFixture::SetUp();
    PackBundle("UI/1FirstRes/Prefabs/CoolingView",
               {{"CoolingView.template.json", R"({"name": "CoolingView", "children": [
                   {"name": "Text", "components": [{"type": "Text"}]},
                   {"name": "Image_Circle", "components": [{"type": "Image"}]}]})"}},
               Shipped());
    // Show hangs the view under the object of this name, so it has to exist before a test calls
    // Show.
    GameObject::Create("UIRoot");
  }
  void TearDown() override {
    // The manager is a singleton and would carry its view and tick count into the next test, so it
    // goes before the base fixture is torn down.
    CoolingManager::DestroyInstance();
    AssetFixture::TearDown();
  }
  // The clock moves 0.11 seconds per pass and keeps running across calls, so time never jumps back
  // between two batches of ticks.
  void Ticks(int count) {
    for (int i = 0; i < count; ++i) {
      clock_ += 0.11;
      SetClock(clock_);
      LoopManager::Loop();
    }
  }
  std::string Label() const {
    GameObject* text = GameObject::FindIncludingInactive("Text");
    return text->GetComponent<platform::Text>()->text();
  }
  double clock_ = 0;
};

TEST_F(CoolingManagerTest, TheLabelsDotsRunOneTwoThreeNone) {
  auto& cooling = *CoolingManager::Instance();
  cooling.Show();
  ASSERT_NE(cooling.view(), nullptr);
  EXPECT_TRUE(cooling.isShowing());
  EXPECT_EQ(cooling.view()->transform()->parent(), GameObject::Find("UIRoot")->transform());
  EXPECT_EQ(Label(), "正在连接中");
  Ticks(1);  // the registration's pass
  struct Step {
    int ticks;
    const char* label;
  };
  // The label changes once in 15 passes, so a full round of four labels takes 60.
  const Step steps[] = {{15, "正在连接中."}, {15, "正在连接中.."}, {15, "正在连接中..."}, {15, "正在连接中"}};
  for (const Step& s : steps) {
    Ticks(s.ticks);
    EXPECT_EQ(Label(), s.label) << cooling.frameCount();
  }
}

TEST_F(CoolingManagerTest, ShowTwiceMakesOneViewAndHideKeepsItForTheNextShow) {
  auto& cooling = *CoolingManager::Instance();
  cooling.Show();
  GameObject* view = cooling.view();
  cooling.Show();
  Ticks(16);
  const int ticks = cooling.frameCount();
  // One registration adds at most one count per pass. Had the second Show registered the tick
  // again, 16 passes could count past 16.
  EXPECT_LE(ticks, 16);
  cooling.Hide();
  EXPECT_FALSE(view->activeSelf());
  // The count is back at zero and five more passes leave it there, so Hide both resets the count
  // and stops the ticking.
  Ticks(5);
  EXPECT_EQ(cooling.frameCount(), 0);
  cooling.Show();
  EXPECT_EQ(cooling.view(), view);
  EXPECT_TRUE(view->activeSelf());
}

}  // namespace
}  // namespace kova::testing
