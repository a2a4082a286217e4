/*
 * Drives a drawn vertical list of 20 items through clicks and drags and compares the events it
 * raises, in order, with the expected ones. The selection tests record select and deselect calls
 * in one log, so a deselect that must come before the next select is checked too. The drag tests
 * call the drag handlers directly, mostly moving the content with ScrollTo between them, then step
 * frames until the snap has ended. Both fixtures attach their recorders only after the list has
 * been drawn, so the logs start with what the test itself does.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/console.h"
#include "tests/uikit/list/list_fixture.h"
#include "uikit/list/c_list.h"

namespace kova {
namespace {

using platform::Vector2;

// A drawn vertical list of 20 items whose select and deselect events are recorded as "+i"/"-i".
class CListSelectionTest : public testing::ListFixture {
 protected:
  void SetUp() override {
    ListFixture::SetUp();
    list = MakeList({});
    list->SetLuaDataProvider(Items(20));
    StepFrames(2);
    list->AddSelect([this](int i) { events.push_back("+" + std::to_string(i)); });
    list->AddDeSelect([this](int i) { events.push_back("-" + std::to_string(i)); });
  }
  // A click on the drawn item showing `index` (rows are 110 apart from the view's top, which is
  // at screen y 625).
  void ClickItem(int index) {
    // 50 is half an item's height, so the click lands on the row's centre: item 3 with the list at
    // its start gives 625 - 50 - 330 = 245. The first drawn row must sit exactly at the view's
    // top, and the item must be in view.
    const float y = 625 - 50 - 110.0f * static_cast<float>(index - list->getStartIndex());
    Click(0, {667, y});
  }
  // Null when no render shows the index, as for an item scrolled out of view.
  CBaseRender* ViewOf(int index) {
    for (const auto& r : list->DrawingRenders()) {
      if (r->Render()->Index == index) return r->Render();
    }
    return nullptr;
  }

  CList* list = nullptr;
  std::vector<std::string> events;
};

TEST_F(CListSelectionTest, SingleSelectionMovesAndReselects) {
  ClickItem(3);
  ClickItem(1);
  ClickItem(1);
  EXPECT_EQ(events, (std::vector<std::string>{"+3", "-3", "+1", "+1"}));
  EXPECT_TRUE(ViewOf(1)->Select());
  EXPECT_FALSE(ViewOf(3)->Select());
  list->canReselect1 = false;
  ClickItem(1);
  // Here "-1" is the deselect of item 1. With canReselect1 off, a click on the selected item
  // clears it instead of selecting it again.
  EXPECT_EQ(events.back(), "-1");
  EXPECT_EQ(list->SelectIndex(), -1);
}

TEST_F(CListSelectionTest, MultipleSelectionStopsAtItsLimitWithAWarning) {
  list->maxSelectNum = 2;
  std::vector<std::string> warnings;
  // The handler writes to a local vector, so it is taken off again below before that vector goes
  // out of scope.
  platform::Console::SetOutput([&](platform::LogType type, const std::string& text) {
    if (type == platform::LogType::Warning) warnings.push_back(text);
  });
  ClickItem(1);
  ClickItem(2);
  ClickItem(3);
  EXPECT_EQ(warnings, std::vector<std::string>{"可选择数量已达到上限"});
  ClickItem(1);
  ClickItem(3);
  platform::Console::SetOutput(nullptr);
  // The refused third click leaves no event. Deselecting 1 frees a place, and the second click on
  // 3 is then accepted.
  EXPECT_EQ(events, (std::vector<std::string>{"+1", "+2", "-1", "+3"}));
  EXPECT_EQ(list->SelectList(), (std::vector<int>{2, 3}));
}

TEST_F(CListSelectionTest, WithoutALimitClicksToggle) {
  list->maxSelectNum = 0;
  for (int i : {0, 1, 2, 3, 1}) ClickItem(i);
  EXPECT_EQ(list->SelectList(), (std::vector<int>{0, 2, 3}));
}

TEST_F(CListSelectionTest, ASelectListIsCutToTheLimitAfterTheOldOnesAreDeselected) {
  list->maxSelectNum = 2;
  list->SetSelectIndex(5);
  events.clear();
  list->SetSelectList({4, 7, 9});
  EXPECT_EQ(events, (std::vector<std::string>{"-5", "+4", "+7"}));
  EXPECT_EQ(list->SelectList(), (std::vector<int>{4, 7}));
  events.clear();
  list->SetSelectIndex(-1);
  // Clearing deselects each item in turn and still calls the select handler, with -1, which the
  // log writes as "+-1".
  EXPECT_EQ(events, (std::vector<std::string>{"-4", "-7", "+-1"}));
  EXPECT_EQ(list->SelectIndex(), -1);
}

TEST_F(CListSelectionTest, TheSelectionLivesByIndexAcrossScrollingAndANewDataListClearsIt) {
  list->SetSelectIndex(12);  // not drawn: only the state and the event
  EXPECT_EQ(ViewOf(12), nullptr);
  list->GotoIndex(10);
  ASSERT_NE(ViewOf(12), nullptr);
  EXPECT_TRUE(ViewOf(12)->Select());
  EXPECT_FALSE(ViewOf(11)->Select());
  list->SetLuaDataProvider(Items(20));
  EXPECT_EQ(list->SelectIndex(), -1);
  // The state is cleared at once, the view only when the list draws again. The list has to keep
  // its scroll position with the new data, as ViewOf(12) is used without a null check.
  StepFrames(1);
  EXPECT_FALSE(ViewOf(12)->Select());
}

// Drag modes on a vertical list of 100-high items without gaps, released at content y 130.
class CListDragTest : public testing::ListFixture {
 protected:
  void SetUp() override {
    ListFixture::SetUp();
    list = MakeList({.pad = {0, 0}});
    list->SetLuaDataProvider(Items(20));
    StepFrames(2);
    list->AddAdhere([this](int i) { adhered.push_back(i); });
  }
  platform::PointerEventData Event(Vector2 position) {
    platform::PointerEventData e(eventSystem());
    e.SetPosition(position);
    return e;
  }
  float Y() const { return list->content()->anchoredPosition().y; }

  CList* list = nullptr;
  std::vector<int> adhered;
};

TEST_F(CListDragTest, FollowAndAdhereSnapsByTheQuarterOfAPitch) {
  list->dragMode = CList::DragMode::FollowAndAdhere;
  struct Case {
    float from;
    int expected;
  };
  // Content at 130 is 1.3 items down. Coming from 0 it is 0.3 past item 1, more than a quarter, so
  // it goes on to 2; coming from 300 it is 0.7 back from item 2, so it goes to 1. The pointer
  // moves the same way in both cases: the content's own movement gives the direction.
  const Case cases[] = {{0, 2}, {300, 1}};  // moved towards later items; moved back
  for (const Case& c : cases) {
    adhered.clear();
    list->ScrollTo({0, c.from}, false);
    auto begin = Event({667, 300});
    list->OnBeginDrag(begin);
    list->ScrollTo({0, 130}, false);
    auto end = Event({667, 330});
    list->OnEndDrag(end);
    StepFrames(30);
    EXPECT_EQ(adhered, std::vector<int>{c.expected}) << c.from;
    EXPECT_EQ(Y(), 100.0f * static_cast<float>(c.expected)) << c.from;
  }
}

TEST_F(CListDragTest, TheSnapTakesTheTopMarginOffAsGotoIndexAddsIt) {
  list->dragMode = CList::DragMode::FollowAndAdhere;
  list->leftTop = {0, 40};
  list->DataChanged(true);
  auto begin = Event({667, 300});
  list->OnBeginDrag(begin);
  // Taking the margin off leaves 170 - 40 = 130, or 1.3 items, which snaps to item 2. Its place is
  // then 2 * 100 with the margin added back, 240.
  list->ScrollTo({0, 40 + 130}, false);  // 1.3 items past the margin
  auto end = Event({667, 330});
  list->OnEndDrag(end);
  StepFrames(30);
  EXPECT_EQ(adhered, std::vector<int>{2});
  EXPECT_EQ(Y(), 40 + 200) << "exactly where GotoIndex(2) puts the content";
}

TEST_F(CListDragTest, AdhereStepsOneItemPerSwipeLongerThanTheThreshold) {
  list->dragMode = CList::DragMode::Adhere;
  auto begin = Event({667, 300});
  list->OnBeginDrag(begin);
  // A move of 0.2 stays under the threshold, so there is neither a step nor a report. The 50 used
  // below passes it.
  auto tiny = Event({667, 300.2f});
  list->OnEndDrag(tiny);
  StepFrames(30);
  EXPECT_TRUE(adhered.empty());
  list->OnBeginDrag(begin);
  auto down = Event({667, 250});
  list->OnEndDrag(down);  // towards earlier items at index 0: clamped, still reported
  StepFrames(30);
  EXPECT_EQ(adhered, std::vector<int>{0});
  list->OnBeginDrag(begin);
  auto up = Event({667, 350});
  list->OnEndDrag(up);
  StepFrames(30);
  EXPECT_EQ(adhered, (std::vector<int>{0, 1}));
  EXPECT_EQ(Y(), 100);
}

TEST_F(CListDragTest, AdhereDoesNotLetTheContentFollowTheFingerAndStepsOnRelease) {
  list->dragMode = CList::DragMode::Adhere;
  Drag(0, {667, 300}, {667, 450}, 4);
  StepFrames(30);
  EXPECT_EQ(adhered, std::vector<int>{1});
  EXPECT_EQ(Y(), 100) << "one item, not the 150 units the finger moved";
}

TEST_F(CListDragTest, ReleasingPastTheEndRequestsMoreData) {
  list->SetMovementType(platform::ScrollRect::MovementType::Unrestricted);  // a scroll may pull it past
  std::vector<int> requests;
  list->AddDataRequest([&](int count) { requests.push_back(count); });
  // The content is 2000 high and the view 500, so scrolling normally ends at 1500; 1560 is 60 past
  // that. The handler gets 20, the number of items the list holds.
  list->ScrollTo({0, 20 * 100 - 500 + 60}, false);
  auto e = Event({667, 300});
  list->OnEndDrag(e);
  EXPECT_EQ(requests, std::vector<int>{20});
}

}  // namespace
}  // namespace kova
