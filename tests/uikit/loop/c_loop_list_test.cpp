// The ring list over a 700 x 100 view (horizontal) or 100 x 700 (vertical) with 100 x 100
// items and no gaps: the start window, the centre either side of half a pitch, jumps by
// CenterIndex, flings of several pitches per frame (every render that left the window freed,
// every entering index filled), the clamped short list, the scale blend, one-pitch Adhere steps
// both ways, the FollowAndAdhere snap, an empty list, and the centre handler from a script.
#include "uikit/loop/c_loop_list.h"

#include <gtest/gtest.h>

#include <set>

#include "tests/uikit/list/list_fixture.h"
#include "uikit/lua/list_binder.h"
#include "uikit/lua/scroll_binder.h"

namespace kova {
namespace {

using platform::PointerEventData;
using platform::Vector2;

class LoopListTest : public testing::ListFixture {
 protected:
  // The object stays inactive until the fields, content and viewport are set, so the list starts
  // up with its full setup. Without items no data provider is set at all, which is the state the
  // empty ring test needs.
  CLoopList* MakeLoop(int items, CLoopList::Mode mode = CLoopList::Mode::Horizontal) {
    const bool h = mode == CLoopList::Mode::Horizontal;
    const Vector2 size = h ? Vector2{700, 100} : Vector2{100, 700};
    platform::RectTransform* rect = MakeRect("Loop", canvas->transform(), size);
    rect->gameObject()->SetActive(false);
    auto* mask = rect->gameObject()->AddComponent<platform::RectMask2D>();
    rect->gameObject()->AddComponent<platform::Image>();
    platform::RectTransform* viewport = MakeRect("Viewport", rect, size);
    platform::RectTransform* content = MakeRect("Content", viewport, {10, 10});
    auto* loop = rect->gameObject()->AddComponent<CLoopList>();
    loop->mode = mode;
    loop->SetContent(content);
    loop->SetViewport(viewport);
    loop->SetHorizontal(h);
    loop->SetVertical(!h);
    loop->SetInertia(false);
    loop->mask = mask;
    loop->pad = {0, 0};
    loop->renderPrefab = MakeTemplate({100, 100});
    loop->SetLuaItemRender(Eval<platform::LuaTable>("ItemRender"));
    rect->gameObject()->SetActive(true);
    if (items > 0) loop->SetLuaDataProvider(Items(items));
    // One frame lets the ring lay itself out before a test reads it.
    StepFrames(1);
    return loop;
  }
  // A set hides order and duplicates, which is why tests that care about doubled renders also
  // compare the number of renders.
  static std::set<int> DrawnSet(const CLoopList& loop) {
    std::set<int> drawn;
    for (const auto& r : loop.DrawingRenders()) drawn.insert(r->Render()->Index);
    return drawn;
  }
  // The indices of a window running over the end of the ring: start 16, count 9 and n 20 give 16
  // to 19, then 0 to 4.
  static std::set<int> Window(int start, int count, int n) {
    std::set<int> w;
    for (int k = 0; k < count; ++k) w.insert((start + k) % n);
    return w;
  }
  // Places the content directly, without a drag, and gives the ring one frame to follow.
  void MoveTo(CLoopList& loop, Vector2 at) {
    loop.content()->SetAnchoredPosition(at);
    StepFrames(1);
  }
  static float Scale(const CLoopList& loop, int index) {
    for (const auto& r : loop.DrawingRenders()) {
      if (r->Render()->Index == index) return r->Render()->transform()->localScale().x;
    }
    // Not drawn; no real scale in these tests is negative, so a comparison fails clearly. The next
    // helper uses a huge number in the same way.
    return -1;
  }
  static float ViewY(const CLoopList& loop, int index) {
    for (const auto& r : loop.DrawingRenders()) {
      if (r->Render()->Index == index) return r->Render()->rectTransform()->anchoredPosition().y;
    }
    return 1e9f;
  }
};

TEST_F(LoopListTest, TheStartWindowSurroundsItemZero) {
  CLoopList* loop = MakeLoop(20);
  // 700 / 100 = 7 items fit the view, and one more on either side makes 9. With item 0 in the
  // centre the window starts 4 before it, at -4, which wraps to 16; the renders are listed from
  // there.
  EXPECT_EQ(loop->MaxShowNum(), 7);
  EXPECT_EQ(loop->DrawCount(), 9);
  EXPECT_EQ(loop->CenterIndex(), 0);
  EXPECT_EQ(loop->getStartIndex(), 16);
  EXPECT_EQ(DrawnSet(*loop), (std::set<int>{16, 17, 18, 19, 0, 1, 2, 3, 4}));
  EXPECT_EQ(loop->DrawingRenders().front()->Render()->Index, 16);
}

TEST_F(LoopListTest, TheCentreChangesAtHalfAPitchAndWrapsBothWays) {
  CLoopList* loop = MakeLoop(20);
  std::vector<int> centres;
  // Added after the start, so the list holds just the changes caused by the moves below.
  loop->AddChange([&](int c) { centres.push_back(c); });
  const struct {
    float x;
    int centre;
  } cases[] = {{-140, 1}, {-150, 2}, {150, 18}, {-1940, 19}, {-2050, 1}};
  for (const auto& c : cases) {
    MoveTo(*loop, {c.x, 0});
    EXPECT_EQ(loop->CenterIndex(), c.centre) << c.x;
    EXPECT_EQ(DrawnSet(*loop), Window((c.centre + 20 - 4) % 20, 9, 20)) << c.x;
    EXPECT_EQ(loop->DrawingRenders().size(), 9u);
  }
  EXPECT_EQ(centres, (std::vector<int>{1, 2, 18, 19, 1}));
}

TEST_F(LoopListTest, RingGapsTakeTheShorterWayForwardOnATie) {
  CLoopList* loop = MakeLoop(20);
  const struct {
    int index, gap;
  } cases[] = {{0, 0}, {1, 1}, {19, -1}, {10, 10}, {11, -9}, {20, CLoopList::kNoGap}, {-1, CLoopList::kNoGap}};
  for (const auto& c : cases) EXPECT_EQ(loop->GetRenderGap(c.index), c.gap) << c.index;
  // The plain remainder of -21 by 20 is -1 in C++; the ring needs 19. A ring of length 0 has to
  // give 0, as dividing by it is not allowed.
  EXPECT_EQ(RingModulo(-21, 20), 19);
  EXPECT_EQ(RingModulo(5, 0), 0);
}

TEST_F(LoopListTest, SettingTheCentreJumpsAndIgnoresNoChange) {
  CLoopList* loop = MakeLoop(20);
  loop->SetCenterIndex(5);
  EXPECT_FLOAT_EQ(loop->content()->anchoredPosition().x, -500);
  EXPECT_EQ(loop->CenterIndex(), 5);
  EXPECT_EQ(DrawnSet(*loop), Window(1, 9, 20));
  // The current centre and the two indices just outside the ring must leave the content where it
  // is.
  for (int ignored : {5, -1, 20}) {
    loop->SetCenterIndex(ignored);
    EXPECT_FLOAT_EQ(loop->content()->anchoredPosition().x, -500) << ignored;
  }
}

TEST_F(LoopListTest, FlingsAndJumpsFreeEveryLeavingRenderAndFillEveryEnteringIndex) {
  CLoopList* loop = MakeLoop(20);
  // Collects the distinct renders used over the whole run: a render that is not freed when it
  // leaves would force new ones to be made and push this number up.
  std::set<BaseRender*> seen;
  for (int frame = 1; frame <= 30; ++frame) {
    MoveTo(*loop, {-300.0f * static_cast<float>(frame), 0});  // three pitches a frame
    // Thirty frames of three pitches are 90 pitches, four and a half turns. Frame 7, for example,
    // stands at pitch 21, so the centre is 1.
    const int centre = (3 * frame) % 20;
    ASSERT_EQ(loop->CenterIndex(), centre) << frame;
    ASSERT_EQ(DrawnSet(*loop), Window((centre + 16) % 20, 9, 20)) << frame;
    ASSERT_EQ(loop->DrawingRenders().size(), 9u);
    for (const auto& r : loop->DrawingRenders()) {
      seen.insert(r.get());
      // Each render sits where its item belongs: the centre item at the view's middle.
      const float x = r->Render()->rectTransform()->anchoredPosition().x + loop->content()->anchoredPosition().x;
      // Position within the content plus the content's own offset gives the place in the view,
      // which must be the item's signed gap times the pitch of 100.
      ASSERT_FLOAT_EQ(x, 100.0f * static_cast<float>(loop->GetRenderGap(r->Render()->Index))) << frame;
    }
  }
  EXPECT_LE(seen.size(), 12u);  // the pool stays near the window's size
  // A jump far back in one frame, not on a pitch. The window is compared with the centre the ring
  // itself reports, as the point here is that the two still agree.
  MoveTo(*loop, {12345, 0});
  EXPECT_EQ(loop->DrawingRenders().size(), 9u);
  EXPECT_EQ(DrawnSet(*loop), Window((loop->CenterIndex() + 16) % 20, 9, 20));
}

TEST_F(LoopListTest, AShortListIsClampedAndKeepsItsRenders) {
  // Three items are fewer than the 7 that fit, so the list does not wrap. The viewport's offsets
  // are 50 - (-250) = 300 apart, the length of the three items.
  CLoopList* loop = MakeLoop(3);
  EXPECT_EQ(loop->movementType(), platform::ScrollRect::MovementType::Clamped);
  EXPECT_FLOAT_EQ(loop->content()->rect().width, 300);
  EXPECT_FLOAT_EQ(loop->viewport()->offsetMin().x, -250);
  EXPECT_FLOAT_EQ(loop->viewport()->offsetMax().x, 50);
  std::vector<BaseRender*> before;
  for (const auto& r : loop->DrawingRenders()) before.push_back(r.get());
  MoveTo(*loop, {-100, 0});
  MoveTo(*loop, {-200, 0});
  std::vector<BaseRender*> after;
  for (const auto& r : loop->DrawingRenders()) after.push_back(r.get());
  // Comparing pointers in order shows that the moves neither freed nor swapped a render; the index
  // check alone would not notice that.
  EXPECT_EQ(before, after);
  EXPECT_EQ(DrawnSet(*loop), (std::set<int>{0, 1, 2}));
}

TEST_F(LoopListTest, ItemsShrinkWithTheirDistanceFromTheCentre) {
  CLoopList* loop = MakeLoop(20);
  // Item 0 is a quarter of a pitch from the centre and gets 0.95, halfway between 1 and 0.9. Item
  // 1, three quarters away, is already at 0.9, the same as an item a full pitch away.
  MoveTo(*loop, {-25, 0});
  EXPECT_FLOAT_EQ(Scale(*loop, 0), 0.95f);
  EXPECT_FLOAT_EQ(Scale(*loop, 1), 0.9f);
  MoveTo(*loop, {0, 0});
  EXPECT_FLOAT_EQ(Scale(*loop, 0), 1);
  EXPECT_FLOAT_EQ(Scale(*loop, 19), 0.9f);
}

TEST_F(LoopListTest, AdhereStepsOnePitchEitherAxis) {
  for (const auto mode : {CLoopList::Mode::Horizontal, CLoopList::Mode::Vertical}) {
    CLoopList* loop = MakeLoop(20, mode);
    loop->dragMode = CList::DragMode::Adhere;
    const bool h = mode == CLoopList::Mode::Horizontal;
    PointerEventData e(platform::EventSystem::current());
    e.SetPosition({600, 300});
    // The drag handlers are called directly, with positions set by hand, so the test controls the
    // exact distance.
    loop->OnBeginDrag(e);
    e.SetPosition(h ? Vector2{570, 300} : Vector2{600, 330});  // left, or up: later items
    loop->OnEndDrag(e);
    StepFrames(30);
    EXPECT_EQ(loop->CenterIndex(), 1) << h;
    const Vector2 at = loop->content()->anchoredPosition();
    // The 30 unit drag moves a whole pitch, not 30 units. The signs differ because later items lie
    // to the right in a row but below in a column, so the content moves left or up to reach them.
    EXPECT_FLOAT_EQ(h ? at.x : at.y, h ? -100 : 100);
    e.SetPosition({600, 300});
    loop->OnBeginDrag(e);
    e.SetPosition({600.1f, 300.1f});  // shorter than the threshold
    loop->OnEndDrag(e);
    StepFrames(30);
    EXPECT_EQ(loop->CenterIndex(), 1) << h;
    // Removed so that the ring of the next mode is not laid over this one.
    platform::Object::DestroyImmediate(loop->gameObject());
  }
}

TEST_F(LoopListTest, VerticalRingsPutLaterItemsBelowTheCentre) {
  CLoopList* loop = MakeLoop(20, CLoopList::Mode::Vertical);
  // Positions grow upward, so a later item has the smaller y; item 19 comes just before item 0 in
  // the ring and sits above it.
  EXPECT_GT(ViewY(*loop, 0), ViewY(*loop, 1));
  EXPECT_GT(ViewY(*loop, 19), ViewY(*loop, 0));
  MoveTo(*loop, {0, 300});  // moved up: later items
  EXPECT_EQ(loop->CenterIndex(), 3);
  // Adding the content's offset turns a position in the content into one in the view: item 3 lies
  // at -300, and -300 + 300 = 0 is the middle.
  EXPECT_FLOAT_EQ(ViewY(*loop, 3) + 300, 0);
  EXPECT_FLOAT_EQ(ViewY(*loop, 4) + 300, -100);
  MoveTo(*loop, {0, -300});
  EXPECT_EQ(loop->CenterIndex(), 17);
  EXPECT_FLOAT_EQ(ViewY(*loop, 17) - 300, 0);
  EXPECT_FLOAT_EQ(ViewY(*loop, 18) - 300, -100);
}

TEST_F(LoopListTest, AFollowAndAdhereReleaseEndsTheDragAndSnapsToAPitch) {
  CLoopList* loop = MakeLoop(20);
  loop->dragMode = CList::DragMode::FollowAndAdhere;
  // Sent through the event system and not by direct calls, so the release has to end the drag as
  // it would for a real touch.
  platform::testing::EventSystemFixture::Drag(0, {800, 375}, {670, 375});
  StepFrames(30);
  const float x = loop->content()->anchoredPosition().x;
  // Which pitch it lands on is left open: x has to be a multiple of 100, and the centre has to
  // match it.
  EXPECT_FLOAT_EQ(x, std::round(x / 100) * 100);
  EXPECT_EQ(loop->CenterIndex(), static_cast<int>(-x / 100));
  MoveTo(*loop, {x - 40, 0});  // the view is no longer held by a drag
  EXPECT_FLOAT_EQ(loop->content()->anchoredPosition().x, x - 40);
}

TEST_F(LoopListTest, AnEmptyRingDrawsNothing) {
  CLoopList* loop = MakeLoop(0);
  // Forces a draw and then a move with no items, where any index arithmetic would have a ring of
  // length 0.
  loop->DataChanged(true);
  MoveTo(*loop, {-350, 0});
  EXPECT_TRUE(loop->DrawingRenders().empty());
  EXPECT_EQ(loop->GetRenderGap(0), CLoopList::kNoGap);
}

TEST_F(LoopListTest, AScriptFollowsTheCentre) {
  // The bindings have to be registered before the list is handed to the script, which calls its
  // methods and properties below.
  BindScrollViews(L());
  BindLists(L());
  CLoopList* loop = MakeLoop(20);
  // A small script function is the way in: called with the list, it stores it in a global that
  // later script lines can use.
  Run("function __with(l) loop = l end");
  state().FindFunction("__with")->Call(loop);
  // The handler is added before the property is set, so the jump to 7 is reported to the script
  // within the same line.
  Run("seen = {} loop:AddChange(function(i) seen[#seen + 1] = i end) loop.CenterIndex = 7");
  EXPECT_EQ(Eval<int>("seen[#seen]"), 7);
  EXPECT_EQ(Eval<int>("loop.DrawCount"), 9);
  EXPECT_EQ(Eval<int>("loop.CenterIndex"), 7);
  // Drops the script's reference to the list before the fixture is torn down.
  Run("loop = nil");
}

}  // namespace
}  // namespace kova
