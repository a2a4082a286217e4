/*
 * Checks the static helpers that attach listeners to objects. They put a component on an object,
 * or reuse the one already there, store the handler in it and make the object's graphic a raycast
 * target; the tests look at the components directly and then send touches to see the handlers run.
 * Missing objects, enter and exit with two fingers, and the debug line are covered too. Touch
 * input takes effect when frames are stepped, so the tests step after moving or lifting a finger.
 */
#include "uikit/listener/ui_event_listener.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/testing.h"
#include "tests/uikit/listener/listener_fixture.h"
#include "uikit/listener/c_click.h"
#include "uikit/listener/c_enter_exit.h"

namespace kova {
namespace {

using KovaUI::Script::Core::CClick;
using platform::Component;
using platform::GameObject;
using platform::PointerEventData;
using platform::Value;
using platform::testing::PointerDown;
using platform::testing::PointerMove;
using platform::testing::PointerUp;

class UIEventListenerTest : public testing::ListenerFixture {};

TEST_F(UIEventListenerTest, EveryAddPutsOneComponentOfItsKindOnTheObjectAndMakesItsGraphicATarget) {
  struct Case {
    const char* name;
    std::function<Component*(GameObject*)> add;
    std::function<std::size_t(GameObject*)> count;  // components of the expected kind
  };
  // Counting by type shows that a helper used the expected kind: the press and click helpers share
  // one component, enter and exit share another.
  const auto clicks = [](GameObject* go) { return go->GetComponents<CClick>().size(); };
  const auto enterExits = [](GameObject* go) { return go->GetComponents<CEnterExit>().size(); };
  const auto pointer = [](PointerEventData&) {};
  const auto object = [](const Value&) {};
  const Case cases[] = {
      {"AddMouseDown", [&](GameObject* go) { return UIEventListener::AddMouseDown(go, pointer); }, clicks},
      {"AddMouseUp", [&](GameObject* go) { return UIEventListener::AddMouseUp(go, pointer); }, clicks},
      {"AddClick", [&](GameObject* go) { return UIEventListener::AddClick(go, pointer); }, clicks},
      {"AddDoubleClick", [&](GameObject* go) { return UIEventListener::AddDoubleClick(go, pointer); }, clicks},
      {"AddLongClick", [&](GameObject* go) { return UIEventListener::AddLongClick(go, object); }, clicks},
      {"AddFirstLongClick", [&](GameObject* go) { return UIEventListener::AddFirstLongClick(go, object); }, clicks},
      {"AddEnter", [&](GameObject* go) { return UIEventListener::AddEnter(go, pointer); }, enterExits},
      {"AddExit", [&](GameObject* go) { return UIEventListener::AddExit(go, pointer); }, enterExits},
  };
  for (const Case& c : cases) {
    auto* image = MakeWidget<platform::Image>(c.name, canvas->transform());
    // Switched off first, so that finding it on at the end can be credited to the helper.
    image->SetRaycastTarget(false);
    Component* first = c.add(image->gameObject());
    // The second call must find the component made by the first: same pointer, and still a count
    // of 1.
    Component* second = c.add(image->gameObject());
    EXPECT_EQ(first, second) << c.name;
    EXPECT_EQ(c.count(image->gameObject()), 1u) << c.name;
    EXPECT_TRUE(image->raycastTarget()) << c.name;
  }
}

TEST_F(UIEventListenerTest, CheckAddsTheComponentOnceAndWorksOnAnObjectWithoutAGraphic) {
  // This object has a rect but no graphic, so there is nothing to make a target; the last check
  // makes sure that none was added to serve as one.
  GameObject* plain = MakeRect("plain", canvas->transform())->gameObject();
  CClick* added = UIEventListener::Check<CClick>(plain);
  EXPECT_EQ(UIEventListener::Check<CClick>(plain), added);
  EXPECT_EQ(plain->GetComponents<CClick>().size(), 1u);
  EXPECT_EQ(plain->GetComponent<platform::Graphic>(), nullptr);
}

TEST_F(UIEventListenerTest, AMissingObjectIsRefused) {
  GameObject* gone = MakeRect("gone")->gameObject();
  platform::Object::DestroyImmediate(gone);
  // Two ways of being missing: a null pointer, and a pointer to an object the engine has already
  // destroyed. The cast gives both list entries the same type, which the loop needs to deduce its
  // list.
  for (GameObject* go : {static_cast<GameObject*>(nullptr), gone}) {
    EXPECT_THROW(UIEventListener::AddClick(go, [](PointerEventData&) {}), platform::ArgumentNullException);
  }
}

// There is one slot for the click handler, not a list of subscribers, so the earlier handler must
// not run any more.
TEST_F(UIEventListenerTest, ASecondClickHandlerReplacesTheFirst) {
  std::vector<std::string> calls;
  UIEventListener::AddClick(button, [&](PointerEventData&) { calls.push_back("first"); });
  UIEventListener::AddClick(button, [&](PointerEventData&) { calls.push_back("second"); });
  Click(0, kOn);
  EXPECT_EQ(calls, (std::vector<std::string>{"second"}));
}

TEST_F(UIEventListenerTest, AddedHandlersMakeAnImageThatWasNoTargetReceivePresses) {
  // As a non-target the image would not be hit, so the click can arrive only if adding the handler
  // turned the target on.
  button->GetComponent<platform::Image>()->SetRaycastTarget(false);
  int clicks = 0;
  UIEventListener::AddClick(button, [&](PointerEventData&) { ++clicks; });
  Click(0, kOn);
  EXPECT_EQ(clicks, 1);
}

TEST_F(UIEventListenerTest, EnterAndExitFollowTheTouchAlsoUnderTwoFingers) {
  std::vector<std::string> calls;
  // The label is captured by value, as the parameter is gone by the time the handler runs.
  // Appending the pointer id shows which finger caused an event: "enter0" is finger 0.
  const auto record = [&](const char* what) {
    return [&calls, what](PointerEventData& e) { calls.push_back(what + std::to_string(e.pointerId())); };
  };
  UIEventListener::AddEnter(button, record("enter"));
  UIEventListener::AddExit(button, record("exit"));

  PointerDown(1, kOff);  // a second finger held down all along
  PointerDown(0, kOff);
  StepFrames();
  // Finger 0 starts off the button, so moving on, off and on again gives enter, exit, enter, and
  // the lift gives the last exit. Finger 1 rests on the empty canvas and must not appear.
  PointerMove(0, kOn);
  StepFrames();
  PointerMove(0, kOff);
  StepFrames();
  PointerMove(0, kOn);
  StepFrames();
  PointerUp(0);  // lifting over the object exits it
  StepFrames();
  EXPECT_EQ(calls, (std::vector<std::string>{"enter0", "exit0", "enter0", "exit0"}));

  calls.clear();
  // The component stays on the object; just its handlers are taken out, and a full press over the
  // button must then leave no trace.
  button->GetComponent<CEnterExit>()->RemoveEnter();
  button->GetComponent<CEnterExit>()->RemoveExit();
  PointerDown(0, kOn);
  StepFrames();
  PointerUp(0);
  StepFrames();
  EXPECT_TRUE(calls.empty());
}

TEST_F(UIEventListenerTest, PrintWritesTheDebugLine) {
  struct Case {
    const char* type;
    GameObject* object;
    Value data;
    const char* line;
  };
  // The line is the type in brackets, the object's name, "##" and the data. Nil data leaves the
  // end empty, true is written as "True", and a null object as "null".
  const Case cases[] = {
      {"click", button, Value(5), "[click]button##5"},
      {"flag", button, Value(true), "[flag]button##True"},
      {"none", button, Value(), "[none]button##"},
      {"nobody", nullptr, Value("x"), "[nobody]null##x"},
  };
  for (const Case& c : cases) {
    // Cleared for each case, so the single recent entry is the line just printed.
    platform::Console::ClearRecent();
    UIEventListener::Print(c.type, c.object, c.data);
    const auto recent = platform::Console::Recent();
    ASSERT_EQ(recent.size(), 1u) << c.type;
    EXPECT_EQ(recent[0].text, c.line);
    EXPECT_EQ(recent[0].type, platform::LogType::Log);
  }
}

}  // namespace
}  // namespace kova
