/*
 * Checks which items a list draws, where it puts them, and how it reuses, pools and releases their
 * renders. Data and item classes are Lua tables, and the script side logs each call a render
 * receives, so a test can compare the exact calls a scroll or a draw causes. Drawing is delayed:
 * one frame measures, the next draws, so most tests step two frames after setting data. TakeCalls
 * empties the log as it reads it, and is also called just to drop the calls of the first draw.
 */
#include "uikit/list/c_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/uikit/list/list_fixture.h"
#include "uikit/agent/kova_ui_agent.h"

namespace kova {
namespace {

using platform::LuaTable;
using platform::Value;
using platform::Vector2;

class CListTest : public testing::ListFixture {
 protected:
  // A list drawn once (the late step runs the width step, the next frame draws).
  CList* DrawnList(const Layout& layout, int count) {
    CList* list = MakeList(layout);
    list->SetLuaDataProvider(Items(count));
    StepFrames(2);
    return list;
  }
  static float Y(CList* list) { return list->content()->anchoredPosition().y; }
};

TEST_F(CListTest, OnlyTheItemsInViewPlusOneRowHaveRenders) {
  CList* list = DrawnList({}, 100);
  EXPECT_EQ(list->MaxShowNum(), 5) << "ceil(500 / 110)";
  EXPECT_EQ(Drawn(*list), (std::vector<int>{0, 1, 2, 3, 4, 5}));
  // The gap after the last item is not counted: 100 * 110 - 10 = 10990.
  EXPECT_EQ(list->content()->rect().height, 100 * 110 - 10);
  EXPECT_EQ(list->content()->childCount(), 6);
  const auto& renders = list->DrawingRenders();
  // The anchor point is the item's centre: half of 300 across, and half of 100 plus two pitches of
  // 110 down.
  EXPECT_EQ(renders[2]->Render()->rectTransform()->anchoredPosition(), Vector2(150, -50 - 220));
  EXPECT_EQ(renders[2]->Render()->gameObject()->name(), "Item2");
  // Each render got the script's own data table.
  Run("assert(alive[3].data == items[3])");
}

TEST_F(CListTest, ScrollingOneRowRetargetsOneRenderWithItsTweenAndTheSound) {
  CList* list = DrawnList({}, 100);
  TakeCalls();
  list->ScrollTo({0, 110}, false);
  StepFrames(1);
  EXPECT_EQ(list->getStartIndex(), 1);
  // Items 1 to 6 are needed now. Those already drawn keep their renders, and the one that showed
  // item 0 takes item 6 in place, so the drawn order is not the index order.
  EXPECT_EQ(Drawn(*list), (std::vector<int>{6, 1, 2, 3, 4, 5})) << "render 0 of the pool serves index 6";
  EXPECT_EQ(TakeCalls(), "setActive:true setData:6 scrollTween:6");
  EXPECT_EQ(host().sounds, std::vector<std::string>{"listIndexChange"});
  // 150 / 110 is 1.36, still start index 1.
  list->ScrollTo({0, 150}, false);
  StepFrames(1);
  EXPECT_EQ(TakeCalls(), "") << "the first drawn index did not change: nothing drawn";
  EXPECT_EQ(host().sounds.size(), 1u);
}

TEST_F(CListTest, GotoIndexJumpsAndRedrawsEveryRender) {
  CList* list = DrawnList({}, 100);
  list->GotoIndex(50);
  EXPECT_EQ(list->getStartIndex(), 50);
  EXPECT_EQ(Y(list), 50 * 110);
  std::vector<int> drawn = Drawn(*list);
  std::sort(drawn.begin(), drawn.end());
  EXPECT_EQ(drawn, (std::vector<int>{50, 51, 52, 53, 54, 55}));
  EXPECT_EQ(list->DrawingRenders().size(), 6u);
  // Past the end: the scroll clamps, silently.
  list->GotoIndex(1000);
  // The last position is the content height less the view: 10990 - 500 = 10490. The step of -1000
  // below stops at 0 in the same way.
  EXPECT_EQ(Y(list), 100 * 110 - 10 - 500);
  list->MoveStep(-1000);
  EXPECT_EQ(Y(list), 0);
}

TEST_F(CListTest, ADataCountLimitDropsTheOldestAndGoesToTheNewest) {
  CList* list = MakeList({});
  list->dataCountLimit = 3;
  list->SetLuaDataProvider(Items(3));
  StepFrames(2);
  list->AppendData(Eval<Value>("{id = 3}"), true, false);
  EXPECT_EQ(list->DataCount(), 3);
  // The fourth item pushes out the one with id 0, so ids 1 to 3 remain. Reading past the end gives
  // nil and does not throw.
  EXPECT_EQ(list->GetItemData(0).AsObject<LuaTable>()->GetInt32("id"), 1);
  EXPECT_EQ(list->GetItemData(2).AsObject<LuaTable>()->GetInt32("id"), 3);
  EXPECT_TRUE(list->GetItemData(3).IsNil());
  for (int limit : {0, -2}) {
    list->dataCountLimit = limit;
    list->AppendData(Value(1));
  }
  EXPECT_EQ(list->DataCount(), 5) << "0 or less: no limit";
}

TEST_F(CListTest, AGridPlacesItemsByColumnAndRow) {
  CList* list = DrawnList({.view = {900, 500}, .columns = 3, .pad = {10, 10}}, 7);
  // Five rows of 110 cover the 500 high view, times 3 columns.
  EXPECT_EQ(list->MaxShowNum(), 15);
  const platform::Bounds b = list->GetBounds();
  EXPECT_EQ(b.size().x, 920) << "3 x 310 - 10";
  // Seven items fill three rows, only 320 high, so the bounds take the height of the view instead.
  EXPECT_EQ(b.size().y, 500);
  const auto& renders = list->DrawingRenders();
  ASSERT_EQ(renders.size(), 7u);
  // Item 4 stands in column 4 % 3 = 1 and row 4 / 3 = 1, one pitch right and one down from the
  // first.
  EXPECT_EQ(renders[4]->Render()->rectTransform()->anchoredPosition(), Vector2(150 + 310, -50 - 110));
}

TEST_F(CListTest, AnEmptyListDrawsNothingAndStillCallsTheDrawHandler) {
  CList* list = MakeList({});
  int draws = 0;
  list->AddDraw([&] { ++draws; });
  list->SetLuaDataProvider(Items(0));
  StepFrames(2);
  EXPECT_EQ(draws, 1);
  EXPECT_TRUE(list->DrawingRenders().empty());
  EXPECT_EQ(list->ClampIndex(7), 0);
  EXPECT_EQ(list->GetBounds().size().y, 500);
}

TEST_F(CListTest, AnItemPitchOfZeroDrawsNothing) {
  // With no size and no gap the pitch is 0, and the count of what fits cannot be found by dividing
  // by it. Jumping and scrolling must survive this too.
  CList* list = DrawnList({.pad = {0, 0}, .itemSize = {0, 0}}, 10);
  list->GotoIndex(5);
  list->ScrollTo({0, 100}, false);
  StepFrames(2);
  EXPECT_TRUE(list->DrawingRenders().empty());
  EXPECT_EQ(list->MaxShowNum(), 1);
}

TEST_F(CListTest, TweenInBeforeTheFirstDrawWaitsForItAndOnlyTheLastRenderCompletes) {
  CList* list = MakeList({});
  // No render exists yet, so the request is kept until the first draw. Only the last of the three
  // renders gets the function, so "all in" is logged once.
  list->ItemTweenIn(Eval<platform::LuaFunction>("function() calls[#calls + 1] = 'all in' end"));
  EXPECT_EQ(TakeCalls(), "");
  list->SetLuaDataProvider(Items(3));
  StepFrames(2);
  const std::string calls = TakeCalls();
  EXPECT_NE(calls.find("tweenIn:nil tweenIn:nil tweenIn:function all in"), std::string::npos) << calls;
  list->ItemTweenOut();
  EXPECT_EQ(TakeCalls(), "tweenOut tweenOut tweenOut");
}

TEST_F(CListTest, WithoutReuseShrinkingDataReturnsRendersToThePool) {
  CList* list = MakeList({});
  list->reuseItem = false;
  list->SetLuaDataProvider(Items(4));
  StepFrames(2);
  EXPECT_EQ(list->DrawingRenders().size(), 4u);
  list->SetLuaDataProvider(Items(2));
  StepFrames(1);
  EXPECT_EQ(list->DrawingRenders().size(), 2u);
  // The two pooled renders keep their objects under the content, ready for longer data.
  EXPECT_EQ(list->content()->childCount(), 4) << "item objects live as long as the list";
}

TEST_F(CListTest, TheTemplateComesFromTheRenderClassesResUrlAndIsGivenBack) {
  platform::GameObject* prefab = MakeTemplate({300, 100})->gameObject();
  host().AddPrefab("ui/item", prefab);
  CList* list = MakeList({}, false);
  // The template is cleared so that it has to come from the class's path.
  list->renderPrefab = nullptr;
  Run("ItemRender.resUrl = 'ui/item'");
  list->SetLuaItemRender(Eval<LuaTable>("ItemRender"));
  EXPECT_EQ(list->RenderPrefabPath(), "ui/item");
  EXPECT_EQ(list->renderPrefab.Get(), prefab->GetComponent<CBaseRender>());
  list->SetRenderPrefabPath("ui/item");
  EXPECT_EQ(host().loads().size(), 1u) << "the same path loads nothing";
  list->SetLuaDataProvider(Items(3));
  StepFrames(2);
  EXPECT_EQ(list->DrawingRenders().size(), 3u);
  // The list holds one reference to the template however many items it makes from it, and gives it
  // back when destroyed.
  EXPECT_EQ(host().references("ui/item"), 1);
  platform::Object::Destroy(list->gameObject());
  StepFrames(1);
  EXPECT_EQ(host().references("ui/item"), 0);
}

TEST_F(CListTest, DestroyingTheListReleasesEveryRenderAndItsReferences) {
  CList* list = MakeList({});
  list->SetLuaItemRenderOption(Eval<LuaTable>("{tag = 'o', nScale = 0.5}"));
  EXPECT_EQ(list->itemScale, 0.5f);
  list->SetLuaDataProvider(Items(30));
  StepFrames(1);
  list->DataChanged(true);  // the items' new size counts from the next count of what fits
  const std::size_t drawn = list->DrawingRenders().size();
  // At scale 0.5 an item is 50 high and the pitch 60: 500 / 60 rounds up to 9, plus one row.
  EXPECT_EQ(drawn, 10u) << "ceil(500 / 60) + 1";
  TakeCalls();
  platform::Object::Destroy(list->gameObject());
  StepFrames(1);
  std::string expected;
  for (std::size_t i = 0; i < drawn; ++i) expected += i == 0 ? "release" : " release";
  EXPECT_EQ(TakeCalls(), expected);
  // Drops the script's own references, so that a table which survives collection must be held by
  // the list or its renders.
  Run("items = nil; for _, r in pairs(alive) do r.obj, r.data, r.option = nil, nil, nil end");
  EXPECT_EQ(AliveAfterCollection(), 0);
}

TEST_F(CListTest, AClassWithoutNewFailsTheDrawWithItsMessage) {
  CList* list = MakeList({}, false);
  list->SetLuaItemRender(Eval<LuaTable>("{}"));
  list->SetLuaDataProvider(Items(3));
  // One frame only: it measures but does not draw yet, so the first draw happens inside
  // DataChanged, where the exception can be caught.
  StepFrames(1);
  EXPECT_THROW(list->DataChanged(true), platform::InvalidOperationException);
}

}  // namespace
}  // namespace kova
