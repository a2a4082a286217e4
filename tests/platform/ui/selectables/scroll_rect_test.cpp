#include "platform/ui/selectables/scroll_rect.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/ui/selectables/scrollbar.h"
#include "tests/platform/ui/events/event_recorders.h"

namespace kova::platform::testing {
namespace {

// A 100 x 100 view at the screen's bottom-left corner (a root rect: its world space is screen
// pixels) with a vertical content 100 wide and 400 high pinned to its top-left corner, so the
// content starts at the top (anchored y 0, vertical position 1) and scrolls down to y 300.
class ScrollRectTest : public HitBoxFixture {
 protected:
  void SetUp() override {
    HitBoxFixture::SetUp();
    GameObject* view = Box("view", {0, 0, 100, 100});
    auto* viewRect = view->AddComponent<RectTransform>();
    viewRect->SetPivot({0, 0});
    viewRect->SetSizeDelta({100, 100});
    auto* contentRect = GameObject::Create("content")->AddComponent<RectTransform>();
    contentRect->SetParent(viewRect, false);
    contentRect->SetAnchorMin({0, 1});
    contentRect->SetAnchorMax({0, 1});
    contentRect->SetPivot({0, 1});
    contentRect->SetSizeDelta({100, 400});
    scroll_ = view->AddComponent<ScrollRect>();
    scroll_->SetContent(contentRect);
    scroll_->SetHorizontal(false);
    scroll_->onValueChanged().AddListener([this](Vector2 p) { positions_.push_back(p); });
    StepFrames();
    positions_.clear();
  }
  float y() const { return scroll_->content()->anchoredPosition().y; }
  void Hold(int frames) { StepFrames(frames); }

  ScrollRect* scroll_ = nullptr;
  std::vector<Vector2> positions_;
};

TEST_F(ScrollRectTest, DragMovesTheContentWithThePointerFromWhereTheDragBegan) {
  scroll_->SetInertia(false);
  Drag(0, {50, 20}, {50, 80}, 3);  // the drag begins at y 40, past the 10-pixel threshold
  EXPECT_FLOAT_EQ(y(), 40);
  EXPECT_NEAR(scroll_->verticalNormalizedPosition(), 1 - 40.0f / 300, 1e-5f);
  EXPECT_EQ(positions_.size(), 2u);  // one per frame in which the content moved
}

TEST_F(ScrollRectTest, ElasticPullPastTheEdgeShowsLessAndSpringsBack) {
  PointerDown(0, {50, 80});
  StepFrames();
  PointerMove(0, {50, 68});  // the drag begins here
  StepFrames();
  PointerMove(0, {50, 18});  // 50 down, past the top edge
  StepFrames();
  const float pulled = y();
  EXPECT_LT(pulled, -1);
  EXPECT_GT(pulled, -50);  // 21.6 of the 50
  Hold(30);                // the drag's speed dies away while the finger rests
  EXPECT_FLOAT_EQ(y(), pulled);
  PointerUp(0);
  StepFrames();

  float previous = y();
  int frames = 1;
  for (; frames < 120 && y() < 0; ++frames) {
    StepFrames();
    EXPECT_GE(y(), previous) << "frame " << frames;  // straight back, no overshoot
    EXPECT_LE(y(), 1e-4f);
    previous = y();
  }
  EXPECT_LT(frames, 40);  // at rest on the edge, exactly
  EXPECT_EQ(scroll_->velocity(), (Vector2{}));
  EXPECT_FALSE(positions_.empty());
}

TEST_F(ScrollRectTest, ElasticityIsTheSpringsTime) {
  struct Case {
    float elasticity;
    int frames;          // at 60 frames a second
    float shareLeftMax;  // of the pull, after those frames
  };
  const Case cases[] = {{0.1f, 6, 0.45f}, {0.1f, 12, 0.12f}, {0.5f, 6, 0.95f}};
  for (const Case& c : cases) {
    scroll_->SetElasticity(c.elasticity);
    scroll_->SetContentAnchoredPosition({0, -40});
    scroll_->StopMovement();
    StepFrames(c.frames);
    EXPECT_LT(-y() / 40, c.shareLeftMax) << c.elasticity << " after " << c.frames;
    EXPECT_GT(-y() / 40, c.shareLeftMax / 4) << c.elasticity << " after " << c.frames;
    StepFrames(120);
  }
}

TEST_F(ScrollRectTest, InertiaFallsToTheDecelerationRatePerSecondWhateverTheFrameTime) {
  scroll_->SetMovementType(ScrollRect::MovementType::Unrestricted);
  struct Case {
    double frameTime;
    int frames;  // one second
  };
  const Case cases[] = {{1.0 / 60, 60}, {1.0 / 30, 30}, {0.25, 4}};
  for (const Case& c : cases) {
    scroll_->SetContentAnchoredPosition({0, 0});
    scroll_->SetVelocity({0, 600});
    StepFrames(c.frames, c.frameTime);
    EXPECT_NEAR(scroll_->velocity().y, 600 * 0.135f, 0.05f) << c.frameTime;
    // Travel: the sum of each frame's speed after its decay, times the frame time.
    const double r = std::pow(0.135, c.frameTime);
    const double travel = 600 * c.frameTime * r * (1 - std::pow(r, c.frames)) / (1 - r);
    EXPECT_NEAR(y(), travel, 0.05) << c.frameTime;
  }
  scroll_->SetVelocity({0, 10});
  StepFrames(120);
  EXPECT_EQ(scroll_->velocity().y, 0);  // below 1 unit a second it stops
  const float rest = y();
  positions_.clear();
  StepFrames(3);
  EXPECT_EQ(y(), rest);
  EXPECT_TRUE(positions_.empty());
}

TEST_F(ScrollRectTest, ReleasedDragCarriesOnWithInertiaUntilStopped) {
  PointerDown(0, {50, 10});
  StepFrames();
  for (int i = 1; i <= 4; ++i) {
    PointerMove(0, {50, 10.0f + 10 * static_cast<float>(i)});
    StepFrames();
  }
  PointerUp(0);
  StepFrames();
  EXPECT_GT(scroll_->velocity().y, 100);
  const float released = y();
  StepFrames(5);
  EXPECT_GT(y(), released);
  scroll_->StopMovement();
  const float stopped = y();
  StepFrames(5);
  EXPECT_EQ(y(), stopped);
}

TEST_F(ScrollRectTest, ClampedMovementNeverPassesAnEdge) {
  scroll_->SetMovementType(ScrollRect::MovementType::Clamped);
  Drag(0, {50, 80}, {50, 20}, 2);  // down, past the top
  EXPECT_EQ(y(), 0);
  scroll_->SetContentAnchoredPosition({0, 290});
  scroll_->SetVelocity({0, 2000});
  StepFrames(10);
  EXPECT_FLOAT_EQ(y(), 300);
  EXPECT_NEAR(scroll_->verticalNormalizedPosition(), 0, 1e-6f);
  eventSystem()->QueueScroll({50, 50}, {0, -50});  // wheel down: the content moves up
  StepFrames();
  EXPECT_FLOAT_EQ(y(), 300);
}

TEST_F(ScrollRectTest, NormalizedPositionsFollowTheContentSize) {
  struct Case {
    float height;
    float anchoredY;
    float normalized;
  };
  const Case cases[] = {
      {400, 0, 1},       // at the top
      {400, 300, 0},     // at the bottom
      {400, 150, 0.5f},
      {700, 150, 0.75f},  // the same place in a longer content
      {200, 100, 0},
      {100, 0, 0},   // fits the view
      {50, 0, 0},    // smaller: counts as the view's size at the top
      {50, -10, 1},  // pushed below the view's bottom
  };
  RectTransform* content = scroll_->content();
  for (const Case& c : cases) {
    content->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, c.height);
    content->SetAnchoredPosition({0, c.anchoredY});
    EXPECT_NEAR(scroll_->verticalNormalizedPosition(), c.normalized, 1e-5f) << c.height << " at " << c.anchoredY;
  }
  content->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 400);
  scroll_->SetVerticalNormalizedPosition(0.25f);
  EXPECT_FLOAT_EQ(y(), 225);
  scroll_->SetHorizontalNormalizedPosition(1);  // the content is no wider than the view
  EXPECT_EQ(scroll_->content()->anchoredPosition().x, 0);
}

// The bounds are kept from frame to frame while nothing moves; each change here must still
// reach them when made between two frames in which they were read.
TEST_F(ScrollRectTest, BoundsFollowChangesMadeBetweenFrames) {
  auto* view = dynamic_cast<RectTransform*>(scroll_->transform());
  RectTransform* content = scroll_->content();
  // Fills the view and sits 50 below it, so a content placed in it stands 50 lower.
  auto* holder = GameObject::Create("holder")->AddComponent<RectTransform>();
  holder->SetParent(view, false);
  holder->SetAnchorMin({0, 0});
  holder->SetAnchorMax({1, 1});
  holder->SetSizeDelta({0, 0});
  holder->SetPivot({0, 0});
  holder->SetAnchoredPosition({0, -50});
  struct Case {
    const char* what;
    std::function<void()> prepare;
    float before;
    std::function<void()> change;
    float after;
  };
  const auto tall = [&] { content->SetAnchoredPosition({0, 150}); };
  const Case cases[] = {
      {"content moved", tall, 0.5f, [&] { content->SetAnchoredPosition({0, 300}); }, 0},
      {"view resized", tall, 0.5f, [&] { view->SetSizeDelta({100, 200}); }, 0.25f},
      {"content re-parented", tall, 0.5f, [&] { content->SetParent(holder, false); }, 2.0f / 3},
      {"pivot of a content of size zero",
       [&] {
         content->SetSizeDelta({0, 0});
         content->SetAnchoredPosition({0, -50});
       },
       1, [&] { content->SetPivot({0, 0}); }, 0},
  };
  for (const Case& c : cases) {
    view->SetSizeDelta({100, 100});
    content->SetParent(view, false);
    content->SetPivot({0, 1});
    content->SetSizeDelta({100, 400});
    c.prepare();
    StepFrames();
    EXPECT_NEAR(scroll_->verticalNormalizedPosition(), c.before, 1e-5f) << c.what;
    StepFrames();
    c.change();
    EXPECT_NEAR(scroll_->verticalNormalizedPosition(), c.after, 1e-5f) << c.what;
    StepFrames();
    ASSERT_FALSE(positions_.empty()) << c.what;
    EXPECT_NEAR(positions_.back().y, c.after, 1e-5f) << c.what;
  }
}

TEST_F(ScrollRectTest, HorizontalZeroIsLeft) {
  RectTransform* content = scroll_->content();
  content->SetSizeDelta({300, 100});
  scroll_->SetHorizontal(true);
  EXPECT_EQ(scroll_->horizontalNormalizedPosition(), 0);
  scroll_->SetHorizontalNormalizedPosition(1);
  EXPECT_FLOAT_EQ(content->anchoredPosition().x, -200);
}

TEST_F(ScrollRectTest, ValueChangedFiresOncePerFrameOfMovementWithThePosition) {
  scroll_->SetContentAnchoredPosition({0, 100});
  scroll_->SetContentAnchoredPosition({0, 150});
  StepFrames();
  StepFrames();
  EXPECT_EQ(positions_.size(), 1u);
  EXPECT_NEAR(positions_[0].y, 0.5f, 1e-5f);
}

TEST_F(ScrollRectTest, ScrollbarShowsTheVisibleShareAndMovesTheContent) {
  auto* bar = GameObject::Create("bar")->AddComponent<Scrollbar>();
  scroll_->SetVerticalScrollbar(bar);
  EXPECT_FLOAT_EQ(bar->size(), 0.25f);
  EXPECT_FLOAT_EQ(bar->value(), 1);

  bar->SetValue(0.5f);
  EXPECT_FLOAT_EQ(y(), 150);
  scroll_->SetContentAnchoredPosition({0, 300});
  StepFrames();
  EXPECT_NEAR(bar->value(), 0, 1e-6f);

  scroll_->SetVerticalScrollbar(nullptr);
  bar->SetValue(1);
  EXPECT_FLOAT_EQ(y(), 300);
}

TEST_F(ScrollRectTest, WheelTurnUpMovesTowardsTheTop) {
  scroll_->SetContentAnchoredPosition({0, 200});
  scroll_->SetScrollSensitivity(10);
  eventSystem()->QueueScroll({50, 50}, {0, 3});
  StepFrames();
  EXPECT_FLOAT_EQ(y(), 170);
  eventSystem()->QueueScroll({50, 50}, {-2, 0});  // a vertical view takes the larger turn
  StepFrames();
  EXPECT_FLOAT_EQ(y(), 150);
}

}  // namespace
}  // namespace kova::platform::testing
