/*
 * Tests the tab group's selection, keys, cell layout and tab look on the strip built by
 * TabFixture. Two handlers write to a log, and TakeCalls returns and empties it, so each
 * expectation covers only what happened since the one before. A selection can start from the
 * group, from a tab or from a click, and the tests pin down which handlers run for these and in
 * what order.
 */
#include "uikit/tabs/c_toggle_group.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/uikit/tabs/tab_fixture.h"
#include "tests/uikit/widgets/atlas_samples.h"
#include "uikit/controls/c_button_effect.h"

namespace kova {
namespace {

class CToggleGroupTest : public testing::TabFixture {
 protected:
  // The base set-up must run first, because it creates `group`.
  void SetUp() override {
    TabFixture::SetUp();
    group->AddSelect([this](int k) { calls.push_back("select:" + std::to_string(k)); });
    group->AddDoubleSelect([this](int k) { calls.push_back("double:" + std::to_string(k)); });
  }
  std::string TakeCalls() {
    std::string all;
    for (const auto& c : calls) all += (all.empty() ? "" : " ") + c;
    calls.clear();
    return all;
  }
  std::vector<std::string> calls;
};

TEST_F(CToggleGroupTest, SelectionCallsTheHandlersAsTheToggleReportsItself) {
  for (int k = 0; k < 3; ++k) group->Add(k, "tab" + std::to_string(k));
  // SetSelect moves the selection without calling the handlers; SetSelectIndex below does call
  // them.
  group->SetSelect(0);
  EXPECT_EQ(TakeCalls(), "");
  EXPECT_TRUE(group->Get(0)->isOn());
  // Turning the new toggle on reports it while unmuted: the double-select comes first.
  group->SetSelectIndex(1);
  EXPECT_EQ(TakeCalls(), "double:1 select:1");
  EXPECT_FALSE(group->Get(0)->isOn());
  // The selected tab becomes the last sibling, which is drawn over its neighbours.
  EXPECT_EQ(group->Get(1)->transform()->GetSiblingIndex(), group->transform()->childCount() - 1);
  // Selecting the current tab again runs only the double-select handler.
  group->SetSelectIndex(1);
  EXPECT_EQ(TakeCalls(), "double:1");
  // There is no tab with key 7, so no handler runs.
  group->SetSelectIndex(7);
  EXPECT_EQ(TakeCalls(), "");
  StepFrames(1);
  // A click turns the toggle on before the group hears of it: only the select handler runs.
  Click(0, TabCentre(2));
  EXPECT_EQ(group->SelectIndex(), 2);
  EXPECT_EQ(TakeCalls(), "select:2");
  Click(0, TabCentre(2));
  EXPECT_EQ(TakeCalls(), "double:2");
  // One sound for each of the two clicks; the selections made from code played none.
  EXPECT_EQ(host().sounds.size(), 2u);
}

TEST_F(CToggleGroupTest, AddTakesTheKeyCountAndRemoveKeepsTheSelection) {
  group->Add(0);
  group->Add(1);
  platform::Toggle* three = group->Add(3);
  EXPECT_EQ(three->name(), "Tab3");
  // Three keys: Add() asks for key 3, which exists.
  EXPECT_EQ(group->Add(), three);
  group->SetSelect(3);
  // Removing the selected tab leaves SelectIndex at 3 although that key has no toggle any more.
  // Selecting it again is then silent, as for an unknown key.
  group->Remove(3);
  EXPECT_EQ(group->Get(3), nullptr);
  EXPECT_EQ(group->SelectIndex(), 3);
  group->SetSelectIndex(3);
  EXPECT_EQ(TakeCalls(), "");
  group->Remove(group->Get(1));
  EXPECT_EQ(group->Get(1), nullptr);
  group->RemoveAll();
  EXPECT_EQ(group->Get(0), nullptr);
  // The keys are gone at once, but the removed objects are counted only after a frame has passed.
  StepFrames(1);
  EXPECT_EQ(group->transform()->childCount(), 1);  // only the template is left
}

// With `columns` 0 all tabs share one row; a positive number starts a new row after that many
// visible tabs. Hidden keys have an empty position as a placeholder, which the loop skips.
struct GridCase {
  int columns;
  std::vector<int> hidden;
  // Anchored positions of keys 0 to 5 (hidden keys are not moved).
  std::vector<platform::Vector2> positions;
};

TEST_F(CToggleGroupTest, RepositionLaysCellsOutByKeyRank) {
  // Cells are 100 x 40, so centres lie 110 apart across and 45 down, starting at (50, -20). In the
  // one-column case key 2 is hidden, so key 3 takes the third place at -20 - 2 * 45 = -110.
  group->pad = {10, 5};
  const std::vector<GridCase> cases = {
      {0, {}, {{50, -20}, {160, -20}, {270, -20}, {380, -20}, {490, -20}, {600, -20}}},
      {1, {2}, {{50, -20}, {50, -65}, {}, {50, -110}, {50, -155}, {50, -200}}},
      // Key 1 hidden: the first row holds 0 and 2, the second 3, 4 and 5.
      {3, {1}, {{50, -20}, {}, {160, -20}, {50, -65}, {160, -65}, {270, -65}}},
  };
  for (const GridCase& c : cases) {
    SCOPED_TRACE(c.columns);
    group->RemoveAll();
    group->columns = c.columns;
    for (int k = 0; k < 6; ++k) group->Add(k);
    // No layout call or frame step follows: adding and hiding tabs must have moved the cells
    // already.
    for (int k : c.hidden) group->SetVisible(k, false);
    for (int k = 0; k < 6; ++k) {
      if (std::find(c.hidden.begin(), c.hidden.end(), k) != c.hidden.end()) continue;
      EXPECT_EQ(group->Get(k)->GetComponent<platform::RectTransform>()->anchoredPosition(), c.positions[k]) << k;
    }
  }
}

TEST_F(CToggleGroupTest, TabBarsFollowTheirStateAndTheGroupReachesOnlyPlacedTabs) {
  // The cast holds because Add clones the fixture's template, which is a CTabBar.
  auto* placed = static_cast<CTabBar*>(group->Add(0, "a"));
  auto* added = static_cast<CTabBar*>(group->Add(1, "b"));
  // Only this tab is listed as placed. ShowRedTip and SetTabBarLabel work on that list, while
  // SetLabel also finds the added tab by its key.
  group->toggleList.push_back(placed);
  group->SetSelectIndex(0);
  EXPECT_EQ(placed->label->color(), (platform::Color{1, 0, 0, 1}));
  EXPECT_EQ(placed->redTipTransfrom->anchoredPosition(), platform::Vector2(40, 10));
  group->SetSelectIndex(1);
  EXPECT_EQ(placed->label->color(), (platform::Color{0.5f, 0.5f, 0.5f, 1}));
  EXPECT_EQ(added->label->color(), (platform::Color{1, 0, 0, 1}));
  EXPECT_EQ(placed->redTipTransfrom->anchoredPosition(), platform::Vector2(30, 5));
  // Silent for the tab's own chain; the group still hears the toggle and follows it.
  placed->SetSelect(true);
  EXPECT_TRUE(placed->isOn());
  EXPECT_EQ(placed->label->color(), (platform::Color{1, 0, 0, 1}));
  EXPECT_EQ(group->SelectIndex(), 0);
  group->ShowRedTip(0, false);
  group->ShowRedTip(1, false);  // not placed: untouched
  EXPECT_FALSE(placed->redTip->gameObject()->activeSelf());
  EXPECT_TRUE(added->redTip->gameObject()->activeSelf());
  group->SetTabBarLabel(1, "x");
  EXPECT_EQ(added->Text(), "b");
  group->SetLabel(1, "x");
  EXPECT_EQ(added->Text(), "x");
  group->SetTabBarLabelList({platform::Value(std::string("first"))});
  EXPECT_EQ(placed->Text(), "first");
  group->toggleList.push_back(added);
  // Two tabs are now placed but only one value is given. The first tab is written before the
  // missing second value throws, so its earlier text is gone afterwards.
  EXPECT_THROW(group->SetTabBarLabelList({platform::Value(3)}), platform::ArgumentOutOfRangeException);
  EXPECT_EQ(placed->Text(), "");
  group->SetTabSound("tab");
  EXPECT_EQ(added->Sound(), "tab");
  StepFrames(1);
  EXPECT_NE(placed->GetComponent<CButtonEffect>(), nullptr);
  // This switches the effect component off and leaves it on the tab.
  placed->SetOpenButtonEffect(false);
  EXPECT_FALSE(placed->GetComponent<CButtonEffect>()->enabled());
}


TEST_F(CToggleGroupTest, ASelectedTabKeepsThePressedLookAndItsCheckMark) {
  // The template is changed before Add, so both tabs are cloned with the sprite state and each
  // gets its own check mark.
  auto* bar = static_cast<CTabBar*>(group->toggleRender.Get());
  platform::Sprite* pressed = testing::MakeSprite({"pressed", 10, 10});
  platform::SpriteState sprites;
  sprites.pressedSprite = pressed;
  bar->SetSpriteState(sprites);
  bar->SetTransition(platform::Selectable::Transition::SpriteSwap);
  bar->checkMarkObject = MakeRect("Check", bar->transform())->gameObject();
  auto* first = static_cast<CTabBar*>(group->Add(0));
  auto* second = static_cast<CTabBar*>(group->Add(1));
  group->SetSelectIndex(0);
  StepFrames(1);
  // No pointer touches the tab: the pressed sprite comes from the selection alone, and moves to
  // the other tab along with it.
  EXPECT_EQ(first->image()->overrideSprite(), pressed);
  EXPECT_EQ(second->image()->overrideSprite(), nullptr);
  EXPECT_TRUE(first->checkMarkObject->activeSelf());
  group->SetSelectIndex(1);
  StepFrames(1);
  EXPECT_EQ(first->image()->overrideSprite(), nullptr);
  EXPECT_EQ(second->image()->overrideSprite(), pressed);
  EXPECT_FALSE(first->checkMarkObject->activeSelf());
}

}  // namespace
}  // namespace kova
