/*
 * Checks which input a collider takes and when it can be hit. The fixture lays a collider over the
 * button and lets its handlers write to a shared list of calls, so a test can compare the exact
 * sequence of events after simulated input. A counter on the button behind it shows whether
 * anything got past the collider. Further tests vary the alpha of a surrounding group, the drawing
 * of the mesh and the removal of handlers.
 */
#include "uikit/listener/c_box_collider.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing.h"
#include "tests/uikit/listener/listener_fixture.h"
#include "uikit/listener/c_enter_exit.h"

namespace kova {
namespace {

using platform::BaseEventData;
using platform::CanvasGroup;
using platform::PointerEventData;
using platform::Vector2;

// Counts every pointer and selection event that reaches the object it is on.
class EventProbe : public platform::UIBehaviour,
                   public platform::IPointerEnterHandler,
                   public platform::IPointerExitHandler,
                   public platform::IPointerDownHandler,
                   public platform::IPointerUpHandler,
                   public platform::IPointerClickHandler,
                   public platform::IInitializePotentialDragHandler,
                   public platform::IBeginDragHandler,
                   public platform::IDragHandler,
                   public platform::IEndDragHandler,
                   public platform::IDropHandler,
                   public platform::IScrollHandler,
                   public platform::ISelectHandler,
                   public platform::IDeselectHandler {
 public:
  // One counter serves all the handlers, since the test needs to know just whether it stayed at
  // zero.
  int events = 0;
  void OnPointerEnter(PointerEventData&) override { ++events; }
  void OnPointerExit(PointerEventData&) override { ++events; }
  void OnPointerDown(PointerEventData&) override { ++events; }
  void OnPointerUp(PointerEventData&) override { ++events; }
  void OnPointerClick(PointerEventData&) override { ++events; }
  void OnInitializePotentialDrag(PointerEventData&) override { ++events; }
  void OnBeginDrag(PointerEventData&) override { ++events; }
  void OnDrag(PointerEventData&) override { ++events; }
  void OnEndDrag(PointerEventData&) override { ++events; }
  void OnDrop(PointerEventData&) override { ++events; }
  void OnScroll(PointerEventData&) override { ++events; }
  void OnSelect(BaseEventData&) override { ++events; }
  void OnDeselect(BaseEventData&) override { ++events; }
};

// A collider as a child of the button, covering it, with every handler recording into `calls`.
class BoxColliderTest : public testing::ListenerFixture {
 protected:
  // The base SetUp has to run first: it makes the canvas and the button that the collider is
  // attached to.
  void SetUp() override {
    ListenerFixture::SetUp();
    collider = MakeWidget<CBoxCollider>("collider", button->transform());
    collider->AddMouseDown([this](PointerEventData&) { calls.push_back("down"); });
    collider->AddMouseUp([this](PointerEventData&) { calls.push_back("up"); });
    collider->AddClick([this](PointerEventData&) { calls.push_back("click"); });
    // One handler covers both changes and learns from its argument which of them happened.
    collider->AddSelect([this](bool selected) { calls.push_back(selected ? "select" : "deselect"); });
  }
  CBoxCollider* collider = nullptr;
  std::vector<std::string> calls;
};

// The click gives select, down, up, click. The drag ends 40 units to the right, still on the 100
// wide button (half width 50), so it counts as a click as well, but there is no second select
// because the collider is already selected. The scroll leaves no entry in `calls`; only the probe
// would show it passing through.
TEST_F(BoxColliderTest, TakesEveryEventSoNoneReachesTheObjectsAboveIt) {
  auto* probe = button->AddComponent<EventProbe>();
  Click(0, kOn);
  Drag(0, kOn, kOn + Vector2{40, 0});
  eventSystem()->QueueScroll(kOn, {0, 1});
  StepFrames();
  Click(0, kOff);  // deselects the collider

  EXPECT_EQ(probe->events, 0);
  EXPECT_EQ(calls, (std::vector<std::string>{"select", "down", "up", "click", "down", "up", "click", "deselect"}));
}

TEST_F(BoxColliderTest, RemovedHandlersAreNotCalled) {
  collider->RemoveMouseDown();
  collider->RemoveMouseUp();
  collider->RemoveClick();
  collider->RemoveSelect();
  Click(0, kOn);
  Click(0, kOff);
  EXPECT_TRUE(calls.empty());
}

// Alpha and mesh are independent: a faded-out group stops hits but leaves the 4 vertices, while
// switching off the white source removes the vertices but leaves the hit area.
TEST_F(BoxColliderTest, IsHitWhileItsGroupsAlphaIsAboveZeroAndDrawsOnlyWithTheWhiteSource) {
  struct Case {
    const char* name;
    float groupAlpha;
    bool groupFirst;  // the group faded before the collider was made
    bool showWhiteSource;
    bool hit;
    std::size_t vertices;
  };
  const Case cases[] = {
      {"opaque", 1, false, true, true, 4},
      {"invisible hit area", 1, false, false, true, 0},
      {"half faded", 0.5f, false, true, true, 4},
      {"faded out", 0, false, true, false, 4},
      {"made inside a faded-out group", 0, true, true, false, 4},
      {"made inside a visible group", 1, true, false, true, 0},
  };
  for (const Case& c : cases) {
    auto* panel = MakeRect(c.name, canvas->transform(), {300, 300});
    auto* group = panel->gameObject()->AddComponent<CanvasGroup>();
    // Fading before and after the collider is made are separate cases: it has to respect the alpha
    // it finds at creation as well as a later change.
    if (c.groupFirst) group->SetAlpha(c.groupAlpha);
    auto* box = MakeWidget<CBoxCollider>("box", panel);
    box->showWhiteSource = c.showWhiteSource;
    if (!c.groupFirst) group->SetAlpha(c.groupAlpha);
    int clicks = 0;
    box->AddClick([&](PointerEventData&) { ++clicks; });
    StepFrames(1, 1.0);
    Click(0, kOn);
    // Rebuilt by hand so that the vertex count reflects the flag set after the widget was made.
    box->Rebuild();
    EXPECT_EQ(clicks, c.hit ? 1 : 0) << c.name;
    EXPECT_EQ(box->mesh().vertices.size(), c.vertices) << c.name;
    // The click handler refers to `clicks`, a local of this pass, so the box must be gone before
    // the pass ends. It would also lie on the same spot as the next case's box.
    platform::Object::DestroyImmediate(panel->gameObject());
  }
}

TEST_F(BoxColliderTest, MovedUnderAFadedOutGroupIsNoLongerHit) {
  auto* panel = MakeRect("panel", canvas->transform(), {300, 300});
  panel->gameObject()->AddComponent<CanvasGroup>()->SetAlpha(0);
  // The handlers stay attached through the move, so an empty list means the press did not get to
  // the collider at all, not even as a select.
  collider->transform()->SetParent(panel, false);
  Click(0, kOn);
  EXPECT_TRUE(calls.empty());
}

TEST_F(BoxColliderTest, NeitherItNorTheEnterExitComponentCallsTheDisposeHook) {
  // This puts an enter/exit component on the button, so destroying the button takes down both
  // kinds of component at once, the collider being its child.
  UIEventListener::AddEnter(button, [](PointerEventData&) {});
  platform::Object::DestroyImmediate(button);
  EXPECT_TRUE(host().disposed.empty());
}

}  // namespace
}  // namespace kova
