/*
 * Checks how CContainer keeps its content rect: where it is anchored, how large it gets, and when
 * it is measured again. CountingContainer counts calls of two protected hooks, and each test
 * builds a 300 x 500 view through the fixture. Adding or removing children leaves the measuring to
 * the per-frame step, so the counts are compared around StepFrames.
 */
#include "uikit/scroll/c_container.h"

#include <gtest/gtest.h>

#include "tests/uikit/scroll/scroll_fixture.h"

namespace kova {
namespace {

using platform::Vector2;

// A container that counts its measurements and size changes.
class CountingContainer : public CContainer {
 public:
  int measured = 0;
  int dimensionChanges = 0;

 protected:
  // The base still runs, so the container under test goes on working as usual while it is counted.
  void OnContentChange() override {
    ++measured;
    CContainer::OnContentChange();
  }
  void OnDimensionsChange() override { ++dimensionChanges; }
};

class CContainerTest : public testing::ScrollFixture {};

TEST_F(CContainerTest, TheContentIsPinnedToTheMasksTopLeftCornerAtItsSize) {
  auto* view = MakeScrollView<CountingContainer>();
  platform::RectTransform* content = view->content();
  EXPECT_EQ(content->pivot(), Vector2(0, 1));
  EXPECT_EQ(content->anchorMin(), Vector2(0, 1));
  EXPECT_EQ(content->anchoredPosition(), Vector2(0, 0));
  EXPECT_EQ(content->rect().size(), Vector2(300, 500));
  StepFrames(1);
  EXPECT_EQ(content->rect().size(), Vector2(300, 500)) << "no child: the content keeps the mask's size";
}

TEST_F(CContainerTest, ChildrenArePlacedFromTheCornerAndMeasuredOncePerFrame) {
  auto* view = MakeScrollView<CountingContainer>();
  StepFrames(1);
  // The start-up measurement has already been counted here, so the test compares against this
  // number and not against zero.
  const int before = view->measured;
  for (int i = 0; i < 6; ++i) {
    // Row 1 sits at -50 - 110 = -160. Row 5 sits at -50 - 550 = -600, and half its height of 100
    // puts its lower edge at 650.
    view->AddChild(MakeRect("Row" + std::to_string(i), nullptr, {100, 100})->gameObject(), {50, -50 - 110.0f * i});
  }
  view->AddChild(platform::GameObject::Create("NoRect"), {0, 0});  // no layout rectangle: not added
  EXPECT_EQ(view->NumberChildren(), 6);
  auto* row = view->content()->GetChild(1)->GetComponent<platform::RectTransform>();
  EXPECT_EQ(row->anchorMin(), Vector2(0, 1));
  EXPECT_EQ(row->anchoredPosition(), Vector2(50, -160));
  EXPECT_EQ(view->measured, before) << "measured in the next per-frame step, not at each change";
  StepFrames(1);
  EXPECT_EQ(view->measured, before + 1);
  // Rows are centred on their positions: the last one ends 650 below the top.
  EXPECT_EQ(view->content()->rect().height, 650);
  // The rows reach only x = 50 + 50 = 100, which is less than the mask's 300.
  EXPECT_EQ(view->content()->rect().width, 300) << "the mask's width is the least";
  StepFrames(2);
  EXPECT_EQ(view->measured, before + 1) << "nothing changed: no measurement";
}

TEST_F(CContainerTest, RemovingAChildOutsideTheContentDestroysNothing) {
  auto* view = MakeScrollView<CountingContainer>();
  StepFrames(1);
  platform::RectTransform* outside = MakeRect("Outside", canvas->transform());
  view->RemoveChild(outside);
  view->RemoveChild(nullptr);
  StepFrames(1);
  EXPECT_NE(outside->gameObject(), nullptr);
  EXPECT_EQ(view->measured, 1) << "only the start-up measurement";

  platform::RectTransform* child = MakeRect("Child", nullptr);
  view->AddChild(child, {0, 0});
  view->RemoveChild(child);
  StepFrames(1);
  EXPECT_EQ(view->NumberChildren(), 0);
}

TEST_F(CContainerTest, OnlyADifferentSizeIsReported) {
  auto* view = MakeScrollView<CountingContainer>();
  // This is the size the view was made with, so it must not be reported. Each setter below changes
  // one axis and is reported separately.
  view->SetSize({300, 500});
  EXPECT_EQ(view->dimensionChanges, 0);
  view->SetHeight(400);
  view->SetWidth(200);
  EXPECT_EQ(view->dimensionChanges, 2);
  EXPECT_EQ(view->Size(), Vector2(200, 400));
}

TEST_F(CContainerTest, AnImmediateContentChangeMeasuresAtOnceAndCallsTheHandler) {
  auto* view = MakeScrollView<CountingContainer>();
  int calls = 0;
  view->AddContentChange([&] { ++calls; });
  // No frame is stepped in this test: the handler has to run before ContentChanged returns.
  view->ContentChanged(true);
  EXPECT_EQ(calls, 1);
  view->RemoveContentChange();
  view->ContentChanged(true);
  EXPECT_EQ(calls, 1);
}

TEST_F(CContainerTest, DestroyingTheContainerHandsItToTheHost) {
  auto* view = MakeScrollView<CountingContainer>();
  platform::Object::Destroy(view->gameObject());
  StepFrames(1);
  // `view` is only compared as an address, never read through, because its object has been
  // destroyed by now.
  EXPECT_EQ(std::count(host().disposed.begin(), host().disposed.end(), view), 1);
}

}  // namespace
}  // namespace kova
