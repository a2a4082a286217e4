/*
 * Checks which handlers the event system calls, and in what order, as pointers, touches, keys and
 * scrolls arrive. The tests lay out boxes by rectangle, attach recorders that append
 * "object.Event" to the shared log_, feed input in and compare the log. Input given through
 * PointerDown, PointerMove, PointerUp, TapKey or QueueScroll is acted on when StepFrames runs,
 * while Click and Drag need no step after them. ElementsAre matches the whole log in order, so a
 * surplus event fails a test just as a missing one does.
 */
#include "platform/ui/events/event_system.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/app/input.h"
#include "platform/console.h"
#include "tests/platform/ui/events/event_recorders.h"

namespace kova::platform::testing {
namespace {

using ::testing::ElementsAre;

class PointerSequenceTest : public HitBoxFixture {};

TEST_F(PointerSequenceTest, ClickRunsEnterDownUpClickExitOnTheNearestHandler) {
  GameObject* button = Box("button", {0, 0, 100, 100});
  button->AddComponent<PointerRecorder>();
  Box("label", {10, 10, 80, 80}, button);  // handles nothing: its events go to the button

  Click(0, {50, 50});

  // Exit closes the sequence although the pointer never moved: once released, the touch no longer
  // hovers over anything.
  EXPECT_THAT(log_, ElementsAre("button.Enter", "button.Down", "button.Up", "button.Click", "button.Exit"));
  EXPECT_EQ(button->GetComponent<PointerRecorder>()->lastClickCount, 1);
}

TEST_F(PointerSequenceTest, ClickCountCountsPressesWithinTheMultiClickTime) {
  GameObject* button = Box("button", {0, 0, 100, 100});
  auto* recorder = button->AddComponent<ClickRecorder>();
  GameObject* other = Box("other", {200, 0, 100, 100});
  other->AddComponent<ClickRecorder>();

  struct Case {
    const char* what;
    Vector2 at;
    double pauseBefore;  // seconds without input before the press
    int clickCount;      // of the button's click
  };
  // The rows depend on each other, because each continues the count the previous one left. The
  // pauses of 0.1 s keep the run going from 1 to 3; the 0.5 s pause exceeds 0.3 s and drops it
  // back to 1.
  const Case cases[] = {
      {"first click", {50, 50}, 1.0, 1},
      {"second within 0.3 s", {50, 50}, 0.1, 2},
      {"third within 0.3 s", {50, 50}, 0.1, 3},
      {"after a pause", {50, 50}, 0.5, 1},
  };
  for (const Case& c : cases) {
    StepFrames(1, c.pauseBefore);
    Click(0, c.at);
    EXPECT_EQ(recorder->lastClickCount, c.clickCount) << c.what;
  }

  // A press of another object in between starts the count again.
  StepFrames(1, 0.05);
  // Only 0.05 s have passed since the last click, so time alone would give the button a count of
  // 2. The 1 expected below can come only from the press of the other box.
  Click(0, {250, 50});
  Click(0, {50, 50});
  EXPECT_EQ(recorder->lastClickCount, 1);
}

TEST_F(PointerSequenceTest, ReleaseOutsideThePressedObjectSendsUpButNoClick) {
  GameObject* button = Box("button", {0, 0, 100, 100});
  button->AddComponent<PointerRecorder>();
  Box("elsewhere", {100, 0, 100, 100});

  PointerDown(0, {50, 50});
  StepFrames();
  // x = 150 is past the button's right edge at 100 and inside the neighbour, which has no recorder
  // and so adds nothing to the log.
  PointerMove(0, {150, 50});
  StepFrames();
  PointerUp(0);
  StepFrames();

  // Up follows the press, not the position: the button gets it after its Exit. Click is missing
  // because the release happened over a different object.
  EXPECT_THAT(log_, ElementsAre("button.Enter", "button.Down", "button.Exit", "button.Up"));
}

TEST_F(PointerSequenceTest, PressAndReleaseBetweenTwoFramesStillClicks) {
  GameObject* button = Box("button", {0, 0, 100, 100});
  button->AddComponent<ClickRecorder>();

  // Both events wait for the same frame. Looking only at the pointer's state when the frame runs
  // would find it up and lose the click, so the queued events have to be handled one by one.
  PointerDown(0, {50, 50});
  PointerUp(0);
  StepFrames();

  EXPECT_THAT(log_, ElementsAre("button.Click"));
}

TEST_F(PointerSequenceTest, HoverBetweenObjectsWithTheSameNearestHandlerSendsNothing) {
  GameObject* panel = Box("panel", {0, 0, 300, 100});
  panel->AddComponent<PointerRecorder>();
  Box("left", {0, 0, 100, 100}, panel);
  Box("right", {200, 0, 100, 100}, panel);
  // Unlike left and right, the box has its own recorder, so it is the nearest handler for its
  // area. Moving onto it counts as leaving the panel, even though it is the panel's child.
  GameObject* box = Box("box", {100, 0, 100, 100}, panel);
  box->AddComponent<PointerRecorder>();

  PointerDown(0, {50, 50});
  StepFrames();
  PointerMove(0, {250, 50});  // right: still the panel
  StepFrames();
  PointerMove(0, {150, 50});  // the box handles enter and exit itself
  StepFrames();
  PointerMove(0, {50, 50});
  StepFrames();

  // The move from left to right adds no entry, since both resolve to the panel. There is no Up
  // because the pointer stays pressed to the end.
  EXPECT_THAT(log_, ElementsAre("panel.Enter", "panel.Down", "panel.Exit", "box.Enter", "box.Exit", "panel.Enter"));
}

// A pointer held still over one object sees handlers that come, go and are switched under it.
TEST_F(PointerSequenceTest, HoverFollowsHandlersChangingUnderAStillPointer) {
  GameObject* panel = Box("panel", {0, 0, 100, 100});
  panel->AddComponent<PointerRecorder>();
  GameObject* label = Box("label", {0, 0, 100, 100}, panel);

  PointerDown(0, {50, 50});
  StepFrames();
  // No pointer event is sent from here on, so each step passes only if the hovered handler is
  // looked up again every frame. Adding the recorder gives panel.Exit and label.Enter; disabling
  // or destroying it gives panel.Enter alone.
  auto* own = label->AddComponent<PointerRecorder>();  // the label now handles hovering itself
  StepFrames();
  own->SetEnabled(false);  // back to the panel (a disabled handler hears no exit)
  StepFrames();
  own->SetEnabled(true);
  StepFrames();
  // Destroys the component, not the label. The label is still hit, but its events go up to the
  // panel again; own must not be used after this.
  Object::DestroyImmediate(own);
  StepFrames();

  EXPECT_THAT(log_, ElementsAre("panel.Enter", "panel.Down", "panel.Exit", "label.Enter", "panel.Enter", "panel.Exit",
                                "label.Enter", "panel.Enter"));
}

TEST_F(PointerSequenceTest, DisabledHandlerPassesTheEventToItsAncestor) {
  GameObject* outer = Box("outer", {0, 0, 100, 100});
  outer->AddComponent<ClickRecorder>();
  GameObject* inner = Box("inner", {0, 0, 100, 100}, outer);
  // The inner box covers the outer one completely and is the one hit. Its recorder is switched off
  // before the click, so the search for a handler has to go on to the parent.
  inner->AddComponent<ClickRecorder>()->SetEnabled(false);

  Click(0, {50, 50});

  EXPECT_THAT(log_, ElementsAre("outer.Click"));
}

TEST_F(PointerSequenceTest, ThrowingHandlerIsLoggedAndTheNextHandlerStillRuns) {
  GameObject* button = Box("button", {0, 0, 100, 100});
  button->AddComponent<PointerRecorder>()->onClick = [](PointerEventData&) {
    throw InvalidOperationException("handler failed");
  };
  // A second handler for the same click on the same object. The log shows button.Click twice: once
  // from the recorder that throws after logging and once from this one. Exit still follows, so the
  // exception does not cut the sequence short.
  button->AddComponent<ClickRecorder>();

  Click(0, {50, 50});

  EXPECT_THAT(log_, ElementsAre("button.Enter", "button.Down", "button.Up", "button.Click", "button.Click", "button.Exit"));
  bool logged = false;
  for (const auto& entry : Console::Recent()) logged |= entry.type == LogType::Exception && entry.text.find("handler failed") != std::string::npos;
  EXPECT_TRUE(logged);
}

class DragTest : public HitBoxFixture {};

TEST_F(DragTest, DropGoesToTheObjectUnderThePointerBeforeEndDrag) {
  GameObject* list = Box("list", {0, 0, 100, 300});
  list->AddComponent<DragRecorder>();
  GameObject* item = Box("item", {0, 0, 100, 100}, list);
  item->AddComponent<PointerRecorder>();
  GameObject* bin = Box("bin", {200, 0, 100, 100});
  bin->AddComponent<DropRecorder>();

  // The press lands on the item, which handles no drag, so the list above it becomes the drag
  // target. Two moves give two list.Drag entries, and the release at x = 250 lies in the bin,
  // which spans 200 to 300.
  Drag(0, {50, 50}, {250, 50}, 2);

  // The item took the press; the list's drag takes it away: up at the drag's begin, no click.
  EXPECT_THAT(log_, ElementsAre("item.Enter", "item.Down", "list.PotentialDrag", "item.Exit", "list.BeginDrag",
                                "item.Up", "list.Drag", "list.Drag", "bin.Drop", "list.EndDrag"));
}

TEST_F(DragTest, MovementBelowTheThresholdIsNoDragAndTheClickStays) {
  GameObject* item = Box("item", {0, 0, 100, 100});
  item->AddComponent<ClickRecorder>();
  item->AddComponent<DragRecorder>();

  Drag(0, {50, 50}, {59, 50}, 3);  // 9 pixels: below the default 10

  // PotentialDrag comes with the press, before it is known whether a drag will follow, so it
  // appears here without BeginDrag. A press that never becomes a drag still ends in a click.
  EXPECT_THAT(log_, ElementsAre("item.PotentialDrag", "item.Click"));
}

TEST_F(DragTest, PotentialDragHandlerCanStartTheDragWithTheFirstMovement) {
  GameObject* handle = Box("handle", {0, 0, 100, 100});
  auto* drag = handle->AddComponent<DragRecorder>();
  // Makes the recorder drop the threshold when it hears PotentialDrag. The move below covers
  // little more than 2 pixels, far under the default 10, yet begins the drag.
  drag->clearThreshold = true;

  PointerDown(0, {50, 50});
  StepFrames();
  PointerMove(0, {52, 51});
  StepFrames();

  // The move that begins the drag also delivers the first Drag, in the same frame. Its delta is
  // (52 - 50, 51 - 50) = (2, 1), so no movement is lost at the start.
  EXPECT_THAT(log_, ElementsAre("handle.PotentialDrag", "handle.BeginDrag", "handle.Drag"));
  EXPECT_EQ(drag->lastDelta, (Vector2{2, 1}));
}

TEST_F(DragTest, DragOnTheSameObjectAsTheClickKeepsTheClick) {
  GameObject* card = Box("card", {0, 0, 300, 100});
  card->AddComponent<ClickRecorder>();
  card->AddComponent<DragRecorder>();

  Drag(0, {50, 50}, {250, 50}, 1);

  // Press and drag belong to the same object here, so beginning the drag does not cancel the press
  // as it does for an item inside a list. The release at x = 250 is still on the card, and Click
  // comes before EndDrag.
  EXPECT_THAT(log_, ElementsAre("card.PotentialDrag", "card.BeginDrag", "card.Drag", "card.Click", "card.EndDrag"));
}

class SelectionTest : public HitBoxFixture {};

TEST_F(SelectionTest, PressSelectsTheNearestSelectHandlerAndDeselectsWithThePointerEvent) {
  GameObject* first = Box("first", {0, 0, 100, 100});
  auto* firstRecorder = first->AddComponent<SelectRecorder>();
  Box("firstLabel", {0, 0, 100, 100}, first);
  GameObject* second = Box("second", {200, 0, 100, 100});
  second->AddComponent<SelectRecorder>();
  Box("empty", {400, 0, 100, 100});

  Click(0, {50, 50});
  EXPECT_EQ(eventSystem()->currentSelectedGameObject(), first);
  Click(0, {50, 50});  // already selected: nothing new
  Click(0, {250, 50});
  EXPECT_EQ(eventSystem()->currentSelectedGameObject(), second);
  // The deselected object receives the pointer event of the new press, so it can see what was
  // pressed instead: here the second box.
  EXPECT_TRUE(firstRecorder->deselectByPointer);
  EXPECT_EQ(firstRecorder->deselectHit, second);
  // The box at 400 has no select handler, nor has a parent that could have one, so the press
  // clears the selection instead of keeping it.
  Click(0, {450, 50});
  EXPECT_EQ(eventSystem()->currentSelectedGameObject(), nullptr);

  EXPECT_THAT(log_, ElementsAre("first.Select", "first.Deselect", "second.Select", "second.Deselect"));
}

TEST_F(SelectionTest, DeselectCarriesTheHitOfThePressThatCausedIt) {
  GameObject* combo = Box("combo", {0, 0, 300, 100});
  auto* recorder = combo->AddComponent<SelectRecorder>();
  GameObject* head = Box("head", {0, 0, 100, 100}, combo);
  head->AddComponent<SelectRecorder>();
  GameObject* headLabel = Box("headLabel", {0, 0, 100, 100}, head);

  eventSystem()->SetSelectedGameObject(combo);
  Click(0, {50, 50});

  EXPECT_EQ(eventSystem()->currentSelectedGameObject(), head);
  EXPECT_TRUE(recorder->deselectByPointer);
  // The hit is the label that was actually touched, not the head that became selected. A handler
  // can use it to tell whether the press fell inside its own children.
  EXPECT_EQ(recorder->deselectHit, headLabel);
}

TEST_F(SelectionTest, SelectingFromASelectHandlerIsRefused) {
  GameObject* a = Box("a", {0, 0, 100, 100});
  GameObject* b = Box("b", {200, 0, 100, 100});
  // Runs while the selection of a is still being carried out. The nested call must leave the
  // selection alone and log an error, otherwise a would hear Select while b ended up selected.
  a->AddComponent<SelectRecorder>()->onSelect = [&] { eventSystem()->SetSelectedGameObject(b); };

  eventSystem()->SetSelectedGameObject(a);

  EXPECT_EQ(eventSystem()->currentSelectedGameObject(), a);
  // ASSERT stops the test here, since calling back() on an empty list would be undefined.
  ASSERT_FALSE(Console::Recent().empty());
  EXPECT_EQ(Console::Recent().back().type, LogType::Error);
}

TEST_F(SelectionTest, KeysReachTheSelectionUnlessUpdateSelectedUsedTheFrame) {
  GameObject* field = Box("field", {0, 0, 100, 100});
  auto* keys = field->AddComponent<KeyRecorder>();
  eventSystem()->SetSelectedGameObject(field);

  TapKey(KeyCode::Return);
  StepFrames();
  TapKey(KeyCode::Escape);
  StepFrames();
  TapKey(KeyCode::UpArrow);
  StepFrames();
  // From now on the recorder uses up the update event that reaches the selection each frame. The
  // Return that follows therefore gives no second Submit, and the log stays at three entries.
  keys->useUpdate = true;
  TapKey(KeyCode::Return);
  StepFrames();

  EXPECT_THAT(log_, ElementsAre("field.Submit", "field.Cancel", "field.Move"));
  EXPECT_EQ(keys->lastMove, MoveDirection::Up);
}

TEST_F(SelectionTest, DestroyedSelectionReadsNull) {
  GameObject* a = Box("a", {0, 0, 100, 100});
  a->AddComponent<SelectRecorder>();
  eventSystem()->SetSelectedGameObject(a);
  // No frame runs between the destruction and the read, so the getter itself must notice that the
  // object is gone.
  Object::DestroyImmediate(a);
  EXPECT_EQ(eventSystem()->currentSelectedGameObject(), nullptr);
}

class MultiTouchTest : public HitBoxFixture {};

TEST_F(MultiTouchTest, EachTouchIsItsOwnPointer) {
  GameObject* left = Box("left", {0, 0, 100, 100});
  left->AddComponent<ClickRecorder>();
  GameObject* right = Box("right", {200, 0, 100, 100});
  right->AddComponent<ClickRecorder>();

  PointerDown(0, {50, 50});
  StepFrames();
  PointerDown(1, {250, 50});
  StepFrames();
  EXPECT_EQ(Input::TouchCount(), 2);
  // The second touch is released first. right.Click must come at once while touch 0 stays pressed
  // on the left box, which shows that the presses are kept apart by pointer id.
  PointerUp(1);
  StepFrames();
  PointerUp(0);
  StepFrames();

  EXPECT_THAT(log_, ElementsAre("right.Click", "left.Click"));
  // The data of a released touch can still be fetched, but its press has been cleared.
  EXPECT_EQ(eventSystem()->GetPointerData(1)->pointerPress(), nullptr);
}

TEST_F(MultiTouchTest, ScrollGoesToTheNearestScrollHandlerUnderThePoint) {
  GameObject* view = Box("view", {0, 0, 100, 100});
  auto* scroll = view->AddComponent<ScrollRecorder>();
  Box("row", {0, 0, 100, 20}, view);

  // The point lies on the row, which spans 0 to 20 in height and handles no scroll, so the view
  // above it gets the event.
  eventSystem()->QueueScroll({50, 10}, {0, -3});
  eventSystem()->QueueScroll({150, 10}, {0, -3});  // over nothing
  StepFrames();

  EXPECT_THAT(log_, ElementsAre("view.Scroll"));
  EXPECT_EQ(scroll->lastScroll, (Vector2{0, -3}));
}

// Builds its own Engine so that the two event systems made here are the only candidates for
// current.
TEST(EventSystemCurrentTest, TheFirstEnabledIsCurrentUntilItIsDisabled) {
  Engine engine;
  auto* first = GameObject::Create("first")->AddComponent<EventSystem>();
  auto* second = GameObject::Create("second")->AddComponent<EventSystem>();
  EXPECT_EQ(EventSystem::current(), first);
  first->SetEnabled(false);
  EXPECT_EQ(EventSystem::current(), second);
  // The first system still exists but is disabled, so it does not take over again and current
  // becomes null.
  Object::DestroyImmediate(second->gameObject());
  EXPECT_EQ(EventSystem::current(), nullptr);
}

}  // namespace
}  // namespace kova::platform::testing
