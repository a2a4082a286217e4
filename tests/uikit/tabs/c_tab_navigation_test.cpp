/*
 * Drives CTabNavigation over the tab group of TabFixture and checks which page object is shown, in
 * what order the handlers run and what the host is asked. Most tests start from
 * MakeDirectNavigation, whose handlers append to one string, so the expected text fixes both the
 * calls and their order. The remaining tests build a bare navigation to check refused indices,
 * disposal and cloning.
 */
#include "uikit/tabs/c_tab_navigation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "tests/uikit/tabs/tab_fixture.h"
#include "uikit/agent/kova_ui_agent.h"
#include "uikit/controls/c_panel.h"

namespace kova {
namespace {

using platform::GameObject;

class CTabNavigationTest : public testing::TabFixture {
 protected:
  // Three tabs with pages cloned from templates "Page0" to "Page2"; the second template is gone.
  CTabNavigation* MakeDirectNavigation() {
    CTabNavigation* navigation = MakeNavigation(CTabNavigation::BindMode::Directly);
    for (int k = 0; k < 3; ++k) {
      // Entry k of the list is the template for tab k, so the templates are pushed in index order.
      navigation->prefabList.push_back(testing::ToolkitHost::MakePrefab("Page" + std::to_string(k)));
      navigation->AddView(std::make_unique<BaseView>(), "", k);
      group->Add(k, "t");
    }
    // Only the template object goes; its entry stays in the list, so index 2 still means "Page2".
    platform::Object::DestroyImmediate(navigation->prefabList[1].Get());
    // Registered before the pre-select handler, yet the tests expect "pre" first: the order comes
    // from the navigation, not from registration.
    navigation->AddSelect([this](int k) { calls += "select:" + std::to_string(k) + " "; });
    navigation->AddPreSelect([this](int k) { calls += "pre:" + std::to_string(k) + " "; });
    return navigation;
  }
  // The page object shown under `navigation` for tab k (null when it has none).
  static GameObject* Page(CTabNavigation* navigation, int k) { return navigation->GetView(k, false)->MyObj(); }

  std::string calls;
};

TEST_F(CTabNavigationTest, SwitchingTabsShowsClonedPagesAndSkipsAMissingOne) {
  CTabNavigation* navigation = MakeDirectNavigation();
  navigation->SetSelectIndex(0);
  // Kept so that a later return to tab 0 can be shown to reuse this very object.
  GameObject* first = Page(navigation, 0);
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->activeSelf());
  EXPECT_EQ(first->transform()->parent(), navigation->transform());
  EXPECT_TRUE(group->Get(0)->isOn());
  // The missing template's page stays without an object; the old page hides all the same.
  navigation->SetSelectIndex(1);
  EXPECT_EQ(Page(navigation, 1), nullptr);
  EXPECT_FALSE(first->activeSelf());
  EXPECT_EQ(navigation->SelectIndex(), 1);
  StepFrames(1);
  // The click lands at (767, 375) and goes through the event system to the toggle, so the
  // navigation has to learn of it from the group.
  Click(0, TabCentre(2));
  EXPECT_EQ(navigation->SelectIndex(), 2);
  EXPECT_TRUE(Page(navigation, 2)->activeSelf());
  EXPECT_EQ(calls, "pre:0 select:0 pre:1 select:1 pre:2 select:2 ");
  calls.clear();
  // With these arguments the select handler runs without the pre-select one, unlike
  // SetSelectIndex.
  navigation->SetSelect(0, true, false);
  EXPECT_EQ(calls, "select:0 ");
  EXPECT_EQ(Page(navigation, 0), first);  // made once, shown again
  EXPECT_TRUE(first->activeSelf());
  // Hiding the selected tab hides its page and keeps the selection.
  navigation->SetVisible(0, false);
  EXPECT_FALSE(first->activeSelf());
  EXPECT_FALSE(group->Get(0)->gameObject()->activeSelf());
  EXPECT_EQ(navigation->SelectIndex(), 0);
}

TEST_F(CTabNavigationTest, AShieldedTabRaisesItsMaskAboveThePanelInsteadOfThePage) {
  canvas->gameObject()->AddComponent<CPanel>()->SetSortingOrder(20);
  CTabNavigation* navigation = MakeDirectNavigation();
  GameObject* mask = testing::ToolkitHost::MakePrefab("Mask");
  mask->AddComponent<platform::RectTransform>();
  // The mask has a canvas that overrides sorting, so it gets an order of its own, which must end
  // up above the panel's 20.
  mask->AddComponent<platform::Canvas>()->SetOverrideSorting(true);
  navigation->shieldMaskPrefab = mask;
  navigation->ShieldTab(2, true);  // not selected: nothing shows
  navigation->SetSelectIndex(2);
  EXPECT_EQ(Page(navigation, 2), nullptr);
  // The mask clone is looked up as the navigation's last child; the "(Clone)" suffix tells it from
  // the template.
  GameObject* shown = navigation->transform()->GetChild(navigation->transform()->childCount() - 1)->gameObject();
  EXPECT_EQ(shown->name(), "Mask(Clone)");
  EXPECT_TRUE(shown->activeSelf());
  EXPECT_EQ(shown->transform()->localPosition(), platform::Vector3(0, -16, 0));
  EXPECT_EQ(shown->GetComponent<platform::Canvas>()->sortingOrder(), 521);
  EXPECT_EQ(calls, "pre:2 select:2 ");
  // Lifting the shield from the selected tab selects it again: the page is made only now, and both
  // handlers run a second time.
  navigation->ShieldTab(2, false);
  EXPECT_FALSE(shown->activeSelf());
  ASSERT_NE(Page(navigation, 2), nullptr);
  EXPECT_TRUE(Page(navigation, 2)->activeSelf());
  EXPECT_EQ(calls, "pre:2 select:2 pre:2 select:2 ");
}

TEST_F(CTabNavigationTest, ARefusedPageIsNeitherLoadedNorShownUntilRefreshAsksAgain) {
  CTabNavigation* navigation = MakeDirectNavigation();
  // The host's hook reads this flag at each call, so it can be flipped between the selection and
  // the refresh. A refusal holds back only the page: the tab still turns on and the handlers still
  // run.
  host().checkOpenAnswer = false;
  navigation->SetSelectIndex(2);
  EXPECT_EQ(Page(navigation, 2), nullptr);
  EXPECT_TRUE(group->Get(2)->isOn());
  EXPECT_EQ(calls, "pre:2 select:2 ");
  host().checkOpenAnswer = true;
  navigation->Refresh();
  ASSERT_NE(Page(navigation, 2), nullptr);
  // Two entries, one for the refused selection and one for the refresh.
  EXPECT_EQ(host().checkOpenKeys, (std::vector<std::string>{"", ""}));
}

TEST_F(CTabNavigationTest, AnIndexGivenTwiceIsRefusedBeforeAnythingIsStored) {
  CTabNavigation* navigation = MakeNavigation(CTabNavigation::BindMode::Directly);
  navigation->AddView(std::make_unique<BaseView>(), "a", 0);
  navigation->AddView(std::make_unique<BaseView>(), "b", 2);
  try {
    // No index is given, so the page count is used. Pages 0 and 2 make a count of 2, and index 2
    // is already taken.
    navigation->AddView(std::make_unique<BaseView>(), "c");
    FAIL() << "no error";
  } catch (const platform::InvalidOperationException& e) {
    EXPECT_EQ(std::string(e.what()), "当前已经存在index为：2的标签,请勿重复添加");
  }
  EXPECT_EQ(navigation->PageCount(), 2);
  // Destroyed at once, so the dispose hook has been called without a frame step. The pointer is
  // only compared afterwards.
  platform::Object::DestroyImmediate(navigation->gameObject());
  EXPECT_NE(std::find(host().disposed.begin(), host().disposed.end(), navigation), host().disposed.end());
}


TEST_F(CTabNavigationTest, AClonedNavigationKeepsItsAuthoredFieldsAndItsOwnTabs) {
  CTabNavigation* navigation = MakeNavigation(CTabNavigation::BindMode::Directly);
  GameObject* page = testing::ToolkitHost::MakePrefab("Page");
  navigation->prefabList.push_back(page);
  navigation->shieldMaskPos = {1, 2, 3};
  // The group has to be inside the navigation's hierarchy before the copy: references within it
  // are redirected to the clone's own objects, while the page template outside it stays shared.
  group->transform()->SetParent(navigation->transform(), false);
  group->columns = 2;
  group->pad = {4, 5};
  group->autoLayout = false;
  platform::Toggle* placed = group->Add(0);
  // Listing the tab makes it a placed one, so the clone's list must point at the copied tab and
  // not at this one.
  group->toggleList.push_back(placed);
  GameObject* copy = platform::Instantiate(*navigation->gameObject(), canvas->transform());
  auto* clone = copy->GetComponent<CTabNavigation>();
  EXPECT_EQ(clone->mode, CTabNavigation::BindMode::Directly);
  EXPECT_EQ(clone->shieldMaskPos, platform::Vector3(1, 2, 3));
  ASSERT_EQ(clone->prefabList.size(), 1u);
  EXPECT_EQ(clone->prefabList[0].Get(), page) << "page templates are shared";
  ASSERT_NE(clone->tabBars.Get(), nullptr);
  EXPECT_NE(clone->tabBars.Get(), group) << "the clone's own tab group";
  EXPECT_EQ(clone->tabBars->columns, 2);
  EXPECT_EQ(clone->tabBars->pad, platform::Vector2(4, 5));
  EXPECT_FALSE(clone->tabBars->autoLayout);
  ASSERT_EQ(clone->tabBars->toggleList.size(), 1u);
  EXPECT_NE(clone->tabBars->toggleList[0].Get(), placed);
  auto* bar = dynamic_cast<CTabBar*>(clone->tabBars->toggleList[0].Get());
  ASSERT_NE(bar, nullptr);
  // Both values were set on the fixture's tab template and have been copied twice: by Add, then
  // with the whole navigation.
  EXPECT_EQ(bar->selectTipPos, platform::Vector2(40, 10));
  EXPECT_EQ(bar->selectLabelColor, (platform::Color{1, 0, 0, 1}));
  // The clone's group knows its placed tab under key 0.
  EXPECT_EQ(clone->tabBars->Get(0), bar);
}

}  // namespace
}  // namespace kova
