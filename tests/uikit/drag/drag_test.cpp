// Drag and drop through the event system's real drags on a full-screen canvas (a source at the
// left, a drop slot at the right), driven from a script the way screens wire it: handlers and the
// announced data through UIEventListener, the switch through DragManager. Also the bounds,
// centring, clones, touch counts and a source that goes away mid-drag.
#include "uikit/drag/c_drag.h"

#include <gtest/gtest.h>

#include "platform/testing.h"
#include "tests/uikit/support/toolkit_lua_fixture.h"
#include "uikit/drag/c_drop.h"
#include "uikit/drag/drag_manager.h"
#include "uikit/lua/drag_binder.h"
#include "uikit/lua/listener_binder.h"
#include "uikit/lua/widget_binder.h"
#include "uikit/util/kova_ui_util.h"

namespace kova {
namespace {

using platform::GameObject;
using platform::PointerEventData;
using platform::RectTransform;
using platform::Vector2;

// Builds one scene for the tests: a 100-unit source at x -300 and a 200-unit slot at x 300 on a
// canvas, with Lua globals bound to both. Some tests send pointer input through Drag() and read
// the outcome from the script's drops and begins. Others call the CDrag handlers directly, in the
// order initialise, begin, drag, end, so they can look at the state between steps. DragManager's
// switch, current drag and layer are static, so SetUp sets what the tests need and TearDown undoes
// it.
class DragTest : public testing::ToolkitLuaFixture {
 protected:
  void SetUp() override {
    ToolkitLuaFixture::SetUp();
    uikit::BindListeners(L());
    BindDrags(L());
    canvas = MakeCanvas();
    source = MakeWidget<platform::Image>("Source", canvas->transform(), {100, 100}, {-300, 0})->gameObject();
    slot = MakeWidget<platform::Image>("Slot", canvas->transform(), {200, 200}, {300, 0})->gameObject();
    DragManager::DragAble = true;
    DragManager::SetDragLayer(canvas->GetComponent<RectTransform>());
    // Lua code cannot name a C++ local, so this helper stores an object under a global name.
    // With() calls it, and it must exist before the first With().
    Run("function __with(name, o) _G[name] = o end");
    With("source", source);
    With("slot", slot);
    Run(R"(
      payload = {kind = "sword"}
      drops, begins = {}, 0
      drag = UIEventListener.AddDragBeg(source, function(e) begins = begins + 1 end)
      drag.Data = payload
      UIEventListener.AddDrop(slot, function(d) drops[#drops + 1] = d end)
    )");
    // The CDrag is fetched after the script has run because AddDragBeg is what puts it on the
    // source. Before that call the lookup would find nothing.
    drag = source->GetComponent<CDrag>();
  }
  // Clears the script's references to the scene objects while the Lua state still exists, then
  // ends whatever drag a test left current. The base TearDown comes last, since both steps need
  // what it takes down.
  void TearDown() override {
    Run("drag = nil; source = nil; slot = nil; payload = nil; drops = nil");
    DragManager::DragAble = false;
    DragManager::StopDarg(DragManager::CurrentDrag());
    DragManager::SetDragLayer(nullptr);
    ToolkitLuaFixture::TearDown();
  }
  template <class T>
  void With(const char* name, T* object) {
    state().FindFunction("__with")->Call(std::string(name), object);
  }
  // Turns a point measured from the canvas centre into screen pixels, with the centre at (667,
  // 375). For example (-300, 0), the source's centre, becomes (367, 375).
  static Vector2 Screen(Vector2 fromCentre) { return {667 + fromCentre.x, 375 + fromCentre.y}; }
  static Vector2 Local(GameObject* go) {
    const auto p = go->transform()->localPosition();
    return {p.x, p.y};
  }
  // An event at a screen point, as the event system hands one to the drag handlers.
  static PointerEventData At(Vector2 screen) {
    PointerEventData e(platform::EventSystem::current());
    e.SetPosition(screen);
    e.SetPressPosition(screen);
    return e;
  }

  platform::Canvas* canvas = nullptr;
  GameObject* source = nullptr;
  GameObject* slot = nullptr;
  CDrag* drag = nullptr;
};

TEST_F(DragTest, ADropReceivesTheScriptsOwnDataTableAndTheDragEnds) {
  Drag(0, Screen({-300, 0}), Screen({300, 0}));
  StepFrames(1);
  EXPECT_EQ(Eval<int>("#drops"), 1);
  // Lua compares tables by identity, so this holds only if the very table set as drag.Data
  // arrives. A copy with the same fields would fail.
  EXPECT_TRUE(Eval<bool>("drops[1] == payload"));
  EXPECT_EQ(Eval<int>("begins"), 1);
  EXPECT_FALSE(DragManager::IsDraging());
  EXPECT_NEAR(Local(source).x, 300, 1);  // the grabbed point followed the pointer
  auto* group = source->GetComponent<platform::CanvasGroup>();
  ASSERT_NE(group, nullptr);
  // The group's presence shows that an entity drag puts a CanvasGroup on its source. Its raycasts
  // must be on again by the end, or the source could not be grabbed a second time.
  EXPECT_TRUE(group->blocksRaycasts());
}

TEST_F(DragTest, WithDragsSwitchedOffAnEntityStillMovesButNothingIsAnnounced) {
  DragManager::DragAble = false;
  Drag(0, Screen({-300, 0}), Screen({300, 0}));
  StepFrames(1);
  EXPECT_NEAR(Local(source).x, 300, 1);
  EXPECT_EQ(Eval<int>("#drops"), 0);
  EXPECT_EQ(Eval<int>("begins"), 0);

  // Mode 2 is Clone. The first drag left the source at x 300, so the second one starts there, and
  // the child count taken beforehand would show a clone left on the canvas.
  Run("UIEventListener.ChangeDragMode(source, 2); drag.target = slot:GetComponent('RectTransform')");
  const int children = canvas->transform()->childCount();
  Drag(0, Screen({300, 0}), Screen({0, 0}));
  EXPECT_EQ(canvas->transform()->childCount(), children);  // a clone drag does nothing
}

TEST_F(DragTest, ACloneMovesOnTheDragLayerAndGoesAtTheEnd) {
  drag->mode = CDrag::DragMode::Clone;
  drag->target = source->GetComponent<RectTransform>();
  const Vector2 start = Local(source);
  PointerEventData e = At(Screen({-300, 0}));
  drag->OnInitializePotentialDrag(e);
  drag->OnBeginDrag(e);
  GameObject* clone = drag->CloneInstance();
  ASSERT_NE(clone, nullptr);
  // A raw pointer cannot tell that its object has been destroyed, whereas the Ref turns false. It
  // is taken now because CloneInstance() returns null after the drag.
  const platform::Ref<GameObject> cloneRef = clone;
  EXPECT_EQ(clone->transform()->parent(), canvas->transform());
  EXPECT_FLOAT_EQ(clone->GetComponent<RectTransform>()->rect().width, 100);
  EXPECT_TRUE(DragManager::IsDraging());
  e.SetPosition(Screen({0, 50}));
  drag->OnDrag(e);
  // The press was on the source's centre, so the grab offset is zero and the clone's centre lands
  // on the pointer at (0, 50). The source must stay at its start position meanwhile.
  EXPECT_NEAR(Local(clone).x, 0, 1);
  EXPECT_NEAR(Local(clone).y, 50, 1);
  EXPECT_EQ(Local(source), start);
  drag->OnEndDrag(e);
  StepFrames(1);
  EXPECT_EQ(drag->CloneInstance(), nullptr);
  EXPECT_FALSE(cloneRef);
  EXPECT_EQ(source->GetComponent<platform::CanvasGroup>(), nullptr);  // the target kept its events
  EXPECT_FALSE(DragManager::IsDraging());
}

TEST_F(DragTest, ACloneWithoutTargetLogsAndAnnouncesNothing) {
  drag->mode = CDrag::DragMode::Clone;
  // Emptying the log first means the last line read below comes from this drag and not from the
  // set-up.
  platform::Console::ClearRecent();
  PointerEventData e = At(Screen({-300, 0}));
  drag->OnBeginDrag(e);
  EXPECT_FALSE(DragManager::IsDraging());
  EXPECT_EQ(drag->CloneInstance(), nullptr);
  const auto lines = platform::Console::Recent();
  // Calling back() on an empty list is undefined, so the test has to stop here if nothing was
  // logged.
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back().type, platform::LogType::Error);
  EXPECT_EQ(lines.back().text, "there is no target to clone!");
}

TEST_F(DragTest, TheBoundKeepsSmallerTargetsInsideAndLargerOnesOverIt) {
  const struct {
    Vector2 targetSize;
    Vector2 boundSize;
    Vector2 boundPivot;
    float minX, maxX;
  } cases[] = {
      {{300, 50}, {200, 200}, {0.5f, 0.5f}, -50, 50},  // larger: always covers the bound
      {{100, 50}, {300, 200}, {0, 0.5f}, 50, 250},     // smaller: stays inside
  };
  for (const auto& c : cases) {
    RectTransform* parent = MakeRect("Parent", canvas->transform(), {1000, 600});
    RectTransform* bound = MakeRect("Bound", parent, c.boundSize);
    bound->SetPivot(c.boundPivot);
    RectTransform* moved = MakeRect("Moved", parent, c.targetSize);
    moved->gameObject()->AddComponent<platform::Image>();
    auto* d = moved->gameObject()->AddComponent<CDrag>();
    d->boundTransform = bound;
    PointerEventData e = At(Screen({0, 0}));
    d->OnInitializePotentialDrag(e);
    d->OnBeginDrag(e);
    // The pointer goes 600 units to each side, well past the limits of both cases, so the position
    // read back is the clamp itself and not the pointer's.
    e.SetPosition(Screen({-600, 0}));
    d->OnDrag(e);
    EXPECT_FLOAT_EQ(Local(moved->gameObject()).x, c.minX);
    e.SetPosition(Screen({600, 0}));
    d->OnDrag(e);
    EXPECT_FLOAT_EQ(Local(moved->gameObject()).x, c.maxX);
    d->OnEndDrag(e);
  }
}

TEST_F(DragTest, OnCentreTheTargetJumpsUnderThePointerElseTheGrabbedPointStays) {
  for (const bool centre : {true, false}) {
    // The previous pass left the source elsewhere, so it goes back to its start before the next
    // press.
    source->transform()->SetLocalPosition({-300, 0, 0});
    drag->dragOnCenter = centre;
    PointerEventData e = At(Screen({-280, 30}));  // 20 right of and 30 above the centre
    drag->OnInitializePotentialDrag(e);
    EXPECT_EQ(Local(source), centre ? Vector2(-280, 30) : Vector2(-300, 0)) << centre;
    drag->OnBeginDrag(e);
    e.SetPosition(Screen({0, 0}));
    drag->OnDrag(e);
    // With centring the centre follows the pointer to (0, 0). Without it the grab offset of (20,
    // 30) is kept, giving (0 - 20, 0 - 30) = (-20, -30).
    EXPECT_EQ(Local(source), centre ? Vector2(0, 0) : Vector2(-20, -30)) << centre;
    drag->OnEndDrag(e);
  }
}

TEST_F(DragTest, TwoFingersStopASingleDragFromBeginningButNotFromGoingOn) {
  // The touch count reaches the toolkit as frames run, which is why each change is followed by
  // StepFrames before a handler is called. The ASSERT further down confirms that the multi-touch
  // state has ended before the drag that should succeed.
  platform::testing::SetTouchCount(2);
  StepFrames(1);
  PointerEventData e = At(Screen({-300, 0}));
  drag->OnBeginDrag(e);
  EXPECT_FALSE(DragManager::IsDraging());
  platform::testing::SetTouchCount(1);
  StepFrames(2);
  ASSERT_FALSE(KovaUIUtil::IsMultiTouch());
  drag->OnInitializePotentialDrag(e);
  drag->OnBeginDrag(e);
  EXPECT_TRUE(DragManager::IsDraging());
  // The second finger arrives after OnBeginDrag, so it must not hold the drag back: the source,
  // grabbed at its centre, still follows the pointer to (0, 0).
  platform::testing::SetTouchCount(2);
  StepFrames(1);
  e.SetPosition(Screen({0, 0}));
  drag->OnDrag(e);
  EXPECT_EQ(Local(source), Vector2(0, 0));
  drag->OnEndDrag(e);
  EXPECT_FALSE(DragManager::IsDraging());
  // Ends the simulated touches so that none are left over when the test finishes.
  platform::testing::SetTouchCount(0);
  StepFrames(1);
}

// No OnEndDrag is sent to the hidden or destroyed source. The component itself has to end the drag
// and remove its clone, otherwise DragManager would keep naming an object that is gone.
TEST_F(DragTest, ASourceHiddenOrDestroyedMidDragWithdrawsItsDrag) {
  for (const bool destroy : {false, true}) {
    GameObject* other = MakeWidget<platform::Image>("Other", canvas->transform(), {50, 50}, {0, -200})->gameObject();
    auto* d = other->AddComponent<CDrag>();
    d->mode = CDrag::DragMode::Clone;
    d->target = other->GetComponent<RectTransform>();
    PointerEventData e = At(Screen({0, -200}));
    d->OnBeginDrag(e);
    ASSERT_TRUE(DragManager::IsDraging());
    // Taken before the source goes away, because d must not be used after the destroying pass.
    const platform::Ref<GameObject> clone = d->CloneInstance();
    ASSERT_TRUE(clone);
    if (destroy) {
      platform::Object::Destroy(other);
    } else {
      other->SetActive(false);
    }
    StepFrames(1);
    EXPECT_FALSE(DragManager::IsDraging()) << destroy;
    EXPECT_FALSE(clone) << destroy;
    // The next drag is announced.
    PointerEventData next = At(Screen({-300, 0}));
    drag->OnInitializePotentialDrag(next);
    drag->OnBeginDrag(next);
    EXPECT_EQ(DragManager::CurrentDrag(), source) << destroy;
    drag->OnEndDrag(next);
  }
}

// The cases share one drag and run in order, so a refused value shows up as the mode left by the
// case before. After 2 sets Clone, both 3 and -1 must leave Clone in place, and 1 then moves on to
// Entity.
TEST_F(DragTest, ChangeDragModeTakesOnlyTheThreeModes) {
  const struct {
    int value;
    CDrag::DragMode expected;
  } cases[] = {{0, CDrag::DragMode::None}, {2, CDrag::DragMode::Clone}, {3, CDrag::DragMode::Clone},
               {-1, CDrag::DragMode::Clone}, {1, CDrag::DragMode::Entity}};
  for (const auto& c : cases) {
    UIEventListener::ChangeDragMode(source, c.value);
    EXPECT_EQ(drag->mode, c.expected) << c.value;
  }
  // The slot has no CDrag, and changing its mode must not add one.
  UIEventListener::ChangeDragMode(slot, 1);
  EXPECT_EQ(slot->GetComponent<CDrag>(), nullptr);
}

}  // namespace
}  // namespace kova
