/*
 * Checks a scroll view that can jump or glide to positions, report edges and movement, fade its
 * scroll bars and manage its rows. Immediate moves act inside the call, while animations, events,
 * fading and the removal of rows need engine frames, so the tests step frames before looking. A
 * larger content y means that the view has moved further down the list.
 */
#include "uikit/scroll/c_canvas.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/uikit/scroll/scroll_fixture.h"
#include "uikit/util/kova_ui_util.h"

namespace kova {
namespace {

using platform::ScrollRect;
using platform::Vector2;

// A 300 x 500 vertical view over ten 100-high rows spaced 110 apart: content height 1090.
class CCanvasTest : public testing::ScrollFixture {
 protected:
  CCanvas* MakeList(ScrollRect::MovementType movement = ScrollRect::MovementType::Clamped) {
    auto* view = MakeScrollView<CCanvas>({300, 500}, movement);
    // Row centres start at -50 and go down by 110, so the last one is at -1040 and its lower edge
    // at -1090. That gives the content height of 1090 and a furthest scroll of 1090 - 500 = 590.
    for (int i = 0; i < 10; ++i) view->AddChild(MakeRect("Row", nullptr, {100, 100}), {50, -50 - 110.0f * i});
    StepFrames(1);
    return view;
  }
  static float Y(CCanvas* view) { return view->content()->anchoredPosition().y; }
};

TEST_F(CCanvasTest, AnEmptyViewAsLargeAsItsMaskClampsEveryPositionToTheCorner) {
  auto* view = MakeScrollView<CCanvas>();
  StepFrames(1);
  for (Vector2 p : {Vector2(100, 100), Vector2(-40, -70), Vector2(0, 0)}) {
    EXPECT_EQ(view->ClampPosition(p), Vector2(0, 0));
  }
  // A delta of -100 would move the content to y 100, but there is nothing to scroll, so it is
  // clamped back to 0.
  view->Scroll({0, -100}, false);
  EXPECT_EQ(Y(view), 0);
}

TEST_F(CCanvasTest, ImmediateScrollsMoveByMinusTheDeltaAndCallBackAtOnce) {
  auto* view = MakeList();
  EXPECT_EQ(view->content()->rect().height, 1090);
  int calls = 0;
  view->ScrollTo({0, 300}, false, [&] { ++calls; });
  // The delta is subtracted: 300 - 100 = 200. Both callbacks have run by the time the calls
  // return, without a frame.
  view->Scroll({0, 100}, false, [&] { ++calls; });
  EXPECT_EQ(Y(view), 200);
  EXPECT_EQ(calls, 2);
  view->ScrollTo({0, 5000}, false);
  EXPECT_EQ(Y(view), 590) << "clamped to the content: 1090 - 500";
  view->ScrollToTop(false, [&] { ++calls; });
  EXPECT_EQ(Y(view), 0);
  EXPECT_TRUE(view->IsTop());
  view->ScrollToBottom(false);
  EXPECT_TRUE(view->IsBottom());
  EXPECT_EQ(calls, 3);
}

TEST_F(CCanvasTest, AnUnrestrictedViewGoesWhereItIsSent) {
  auto* view = MakeList(ScrollRect::MovementType::Unrestricted);
  view->ScrollTo({0, -250}, false);
  EXPECT_EQ(Y(view), -250);
}

TEST_F(CCanvasTest, AnAnimatedScrollCallsBackAtItsEndAndANewScrollKillsItUncompleted) {
  auto* view = MakeList();
  std::vector<int> done;
  view->Scroll({0, -200}, true, [&] { done.push_back(1); });
  StepFrames(5);
  EXPECT_GT(Y(view), 0);
  EXPECT_LT(Y(view), 200);
  view->Scroll({0, -100}, true, [&] { done.push_back(2); });
  // The second scroll starts from wherever the first one was stopped, so the end is measured from
  // here and not from 0 or 200. The callback of the stopped scroll is dropped.
  const float from = Y(view);
  StepFrames(30);
  EXPECT_EQ(done, std::vector<int>{2});
  EXPECT_FLOAT_EQ(Y(view), from + 100);
}

TEST_F(CCanvasTest, AScrollStopsAnAnimatedEdgeScrollSoTheyNeverFight) {
  auto* view = MakeList();
  int edgeDone = 0;
  view->ScrollToBottom(true, [&] { ++edgeDone; });
  StepFrames(3);
  // Even an immediate move has to end the running edge animation. Otherwise the next frames would
  // pull the view on towards 590 and call its callback.
  view->ScrollTo({0, 100}, false);
  StepFrames(30);
  EXPECT_EQ(edgeDone, 0);
  EXPECT_EQ(Y(view), 100);
}

TEST_F(CCanvasTest, EdgeEventsReportReachingAndLeavingOnce) {
  auto* view = MakeList();
  std::vector<bool> bounds;
  std::vector<Vector2> positions;
  view->AddPositionBound([&](bool enter) { bounds.push_back(enter); });
  view->AddPositionChange([&](const Vector2& p) { positions.push_back(p); });
  view->ScrollTo({0, 100}, false);
  StepFrames(1);
  view->ScrollTo({0, 200}, false);
  StepFrames(1);
  view->ScrollToTop(false);
  StepFrames(2);
  // The view starts at the top, so leaving it reports false and returning reports true. The move
  // from 100 to 200 stays away from the edge and adds nothing.
  EXPECT_EQ(bounds, (std::vector<bool>{false, true}));
  // Movement is reported once per frame in which the position changed. Three moves give three
  // calls, and the extra resting frame gives none.
  EXPECT_EQ(positions.size(), 3u);
  view->RemovePositionBound();
  view->ScrollTo({0, 100}, false);
  StepFrames(1);
  EXPECT_EQ(bounds.size(), 2u);
}

TEST_F(CCanvasTest, ScrollBarsFadeWhileTheViewRestsAndComeBackWhenItMoves) {
  auto* view = MakeList();
  auto* bar = MakeRect("Bar", canvas->transform())->gameObject()->AddComponent<platform::Scrollbar>();
  view->SetVerticalScrollbar(bar);
  // The fade counts from here: something is still visible after 33 resting frames, and the 34th
  // brings the alpha to exactly 0.
  StepFrames(33);
  EXPECT_GT(KovaUIUtil::GetGroupAlpha(bar->gameObject()), 0.0f);
  StepFrames(1);
  EXPECT_EQ(KovaUIUtil::GetGroupAlpha(bar->gameObject()), 0.0f);
  view->ScrollTo({0, 300}, false);
  // The speed is set after the jump, so the view is still moving in the next frame. The bar then
  // returns to full alpha in one step, with no fade in.
  view->SetVelocity({0, 500});
  StepFrames(1);
  EXPECT_EQ(KovaUIUtil::GetGroupAlpha(bar->gameObject()), 1.0f);
}

TEST_F(CCanvasTest, DragsReachTheDragHandler) {
  auto* view = MakeList();
  view->gameObject()->AddComponent<platform::Image>();  // what the pointer hits
  int drags = 0;
  view->AddDragChange([&](const platform::Value& v) {
    EXPECT_TRUE(v.IsNil());
    ++drags;
  });
  Drag(0, {667, 300}, {667, 400}, 4);
  StepFrames(1);
  EXPECT_GT(drags, 0);
  EXPECT_GT(Y(view), 0) << "a drag upwards shows later rows";
}

TEST_F(CCanvasTest, ClearAndClearTopChildRemoveRows) {
  auto* view = MakeList();
  view->ClearTopChild(true);
  StepFrames(1);
  EXPECT_EQ(view->GetChildCount(), 9);
  view->Clear();
  StepFrames(1);
  EXPECT_EQ(view->GetChildCount(), 0);
  // An empty list shrinks the content to the height of the view, 500, and not to 0.
  EXPECT_EQ(view->content()->rect().height, 500);
}

}  // namespace
}  // namespace kova
