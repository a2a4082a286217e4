/*
 * Pins down the order in which the engine calls component methods and the rules for finding
 * components and objects. Recorders append "name.Method" entries to one log shared by a test,
 * which steps frames and compares the whole sequence. Adding, activating and enabling call their
 * methods at once, while Start and the updates wait for a frame. Many tests clear the log after
 * their set-up, so that only the calls in question remain.
 */
#include <gtest/gtest.h>

#include "platform/testing.h"
#include "tests/platform/engine/recorder.h"

namespace kova::platform {
namespace {

using testing::ConsoleCapture;
using testing::EngineFixture;
using testing::Log;
using testing::Recorder;

class LifeCycleTest : public EngineFixture {
 protected:
  Log log;
};

TEST_F(LifeCycleTest, AwakeAndOnEnableRunInsideAddComponent) {
  GameObject* object = GameObject::Create("A");
  Recorder::On(object, log);
  EXPECT_EQ(log, (Log{"A.Awake", "A.OnEnable"}));
}

TEST_F(LifeCycleTest, StartRunsOnceBeforeTheFirstUpdateInTheNextFrame) {
  Recorder::On(GameObject::Create("A"), log);
  log.clear();
  StepFrames(3);
  // Start appears once, in the first frame, and each later frame has only the two update calls.
  EXPECT_EQ(log, (Log{"A.Start", "A.Update", "A.LateUpdate", "A.Update", "A.LateUpdate", "A.Update", "A.LateUpdate"}));
}

TEST_F(LifeCycleTest, ComponentAddedDuringUpdateStartsInTheNextFrameBeforeItsFirstUpdate) {
  GameObject* object = GameObject::Create("A");
  Recorder* adder = Recorder::On(object, log);
  StepFrames(1);
  adder->onUpdate = [&] {
    adder->onUpdate = nullptr;
    Recorder::On(GameObject::Create("B"), log);
  };
  // A has had its Start in the frame stepped above, so the expected list holds only what adding B
  // causes.
  log.clear();
  StepFrames(2);
  EXPECT_EQ(log, (Log{"A.Update", "B.Awake", "B.OnEnable", "A.LateUpdate",  // frame 1: B neither updates nor starts
                      "B.Start", "A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate"}));
}

TEST_F(LifeCycleTest, InactiveObjectWakesWhenActivatedParentsBeforeChildren) {
  GameObject* parent = GameObject::Create("P");
  GameObject* child = GameObject::Create("C");
  child->transform()->SetParent(parent->transform());
  // Deactivating the parent before the recorders are added keeps both from waking. The child stays
  // active by itself but not in the hierarchy.
  parent->SetActive(false);
  Recorder::On(parent, log);
  Recorder::On(child, log);
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_TRUE(child->activeSelf());

  parent->SetActive(true);
  // Each object completes Awake and OnEnable before the next one begins, so a child can rely on
  // its parent being set up.
  EXPECT_EQ(log, (Log{"P.Awake", "P.OnEnable", "C.Awake", "C.OnEnable"}));
  log.clear();
  parent->SetActive(false);
  parent->SetActive(true);
  // Awake belongs to the first activation only; later ones repeat just OnEnable.
  EXPECT_EQ(log, (Log{"P.OnDisable", "C.OnDisable", "P.OnEnable", "C.OnEnable"}));
}

TEST_F(LifeCycleTest, DisabledComponentWakesButStartsOnlyOnceEnabled) {
  GameObject* object = GameObject::Create("A");
  Recorder* recorder = Recorder::On(object, log);
  // Adding the component had already enabled it, so switching it off logs OnDisable, and two
  // frames then pass without Start.
  recorder->SetEnabled(false);
  StepFrames(2);
  EXPECT_EQ(log, (Log{"A.Awake", "A.OnEnable", "A.OnDisable"}));
  log.clear();
  recorder->SetEnabled(true);
  // Enabling calls OnEnable at once, but Start still waits for the next frame.
  EXPECT_EQ(log, (Log{"A.OnEnable"}));
  StepFrames(1);
  EXPECT_EQ(log, (Log{"A.OnEnable", "A.Start", "A.Update", "A.LateUpdate"}));
}

TEST_F(LifeCycleTest, DisablingInAwakeSkipsOnEnable) {
  // The enabled state has to be looked at again after Awake, because Awake itself may have changed
  // it.
  struct SelfDisabling : Behaviour {
    bool enabledCalled = false;
    void Awake() override { SetEnabled(false); }
    void OnEnable() override { enabledCalled = true; }
  };
  auto* component = GameObject::Create("A")->AddComponent<SelfDisabling>();
  EXPECT_FALSE(component->enabled());
  EXPECT_FALSE(component->enabledCalled);
}

TEST_F(LifeCycleTest, DestroyingAnObjectDisablesThenDestroysItsWholeTreeParentsFirst) {
  GameObject* parent = GameObject::Create("P");
  GameObject* child = GameObject::Create("C");
  child->transform()->SetParent(parent->transform());
  Recorder::On(parent, log);
  Recorder::On(child, log);
  // A Ref turns false once its object is destroyed, so it can be tested afterwards, when the raw
  // pointers must no longer be used.
  const Ref<GameObject> childRef = child;
  const Ref<Transform> childTransform = child->transform();
  log.clear();

  // Destroy only marks the tree; the work is done at the end of the frame. That is why the log
  // stays empty here and a full frame of calls comes first.
  Object::Destroy(parent);
  EXPECT_TRUE(log.empty());
  StepFrames(1);  // still updated in the frame it was destroyed in
  // The whole tree is disabled before the first OnDestroy, so no component is destroyed while
  // another in the tree is still enabled.
  EXPECT_EQ(log, (Log{"P.Start", "C.Start", "P.Update", "C.Update", "P.LateUpdate", "C.LateUpdate", "P.OnDisable",
                      "C.OnDisable", "P.OnDestroy", "C.OnDestroy"}));
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(childTransform);
}

TEST_F(LifeCycleTest, OnDestroyRunsOnlyForComponentsThatWoke) {
  GameObject* object = GameObject::Create("A");
  // Inactive before the recorder is added, so Awake never runs and there is nothing for OnDestroy
  // to undo.
  object->SetActive(false);
  Recorder::On(object, log);
  Object::DestroyImmediate(object);
  EXPECT_TRUE(log.empty());
}

TEST_F(LifeCycleTest, DestroyDuringAnotherComponentsUpdateIsSafe) {
  Recorder* first = Recorder::On(GameObject::Create("A"), log);
  Recorder* second = Recorder::On(GameObject::Create("B"), log);
  Recorder* third = Recorder::On(GameObject::Create("C"), log);
  StepFrames(1);
  // Both removals happen while the engine walks its components: one hits the next in line, the
  // other the one being called. The walk must skip B, give A no LateUpdate and still reach C.
  first->onUpdate = [&] {
    Object::DestroyImmediate(second->gameObject());
    Object::DestroyImmediate(first);  // itself, while its Update runs
  };
  const Ref<Recorder> secondRef = second;
  log.clear();
  StepFrames(2);
  EXPECT_EQ(log, (Log{"A.Update", "B.OnDisable", "B.OnDestroy", "A.OnDisable", "A.OnDestroy", "C.Update",
                      "C.LateUpdate", "C.Update", "C.LateUpdate"}));
  EXPECT_FALSE(secondRef);
  // The two are the Transform that comes with the object and the recorder.
  EXPECT_EQ(third->gameObject()->components().size(), 2u);
}

TEST_F(LifeCycleTest, ExceptionInUpdateReachesTheLogCallbackAndTheNextComponentStillRuns) {
  ConsoleCapture console;
  Recorder* thrower = Recorder::On(GameObject::Create("A"), log);
  Recorder::On(GameObject::Create("B"), log);
  // The exception costs A only the rest of that call: it still gets its LateUpdate, and B is not
  // affected.
  thrower->onUpdate = [] { throw InvalidOperationException("boom"); };
  StepFrames(1);
  ASSERT_EQ(console.lines.size(), 1u);
  EXPECT_EQ(console.lines[0].type, LogType::Exception);
  EXPECT_EQ(console.lines[0].text, "InvalidOperationException: boom");
  EXPECT_EQ(log, (Log{"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable", "A.Start", "B.Start", "A.Update", "B.Update",
                      "A.LateUpdate", "B.LateUpdate"}));
}

TEST_F(LifeCycleTest, ExceptionInAwakeIsLoggedAndOnEnableStillRuns) {
  ConsoleCapture console;
  struct ThrowingAwake : Behaviour {
    bool enabledCalled = false;
    void Awake() override { throw FormatException("bad"); }
    void OnEnable() override { enabledCalled = true; }
  };
  auto* component = GameObject::Create("A")->AddComponent<ThrowingAwake>();
  // A failing Awake is logged but does not count as disabled, so OnEnable follows as usual.
  EXPECT_TRUE(component->enabledCalled);
  EXPECT_EQ(console.Count(LogType::Exception), 1u);
}

TEST_F(LifeCycleTest, TheTransformCannotBeDestroyedAlone) {
  ConsoleCapture console;
  GameObject* object = GameObject::Create("A");
  Object::Destroy(object->transform());
  Object::DestroyImmediate(object->transform());
  StepFrames(1);
  EXPECT_TRUE(object->transform()->IsAlive());
  // One error for each of the two refused calls, the deferred one and the immediate one.
  EXPECT_EQ(console.Count(LogType::Error), 2u);
}

TEST_F(LifeCycleTest, PauseAndQuitReachActiveEnabledComponents) {
  Recorder::On(GameObject::Create("A"), log);
  Recorder* disabled = Recorder::On(GameObject::Create("B"), log);
  disabled->SetEnabled(false);
  log.clear();
  engine().Pause(true);
  engine().Pause(true);  // no change, no call
  engine().Pause(false);
  engine().Quit();
  // B is disabled, so it hears neither pause nor quit and gets no second OnDisable. It did wake,
  // so it still gets OnDestroy.
  EXPECT_EQ(log, (Log{"A.OnApplicationPause(true)", "A.OnApplicationPause(false)", "A.OnApplicationQuit", "A.OnDisable",
                      "A.OnDestroy", "B.OnDestroy"}));
}

class ComponentLookupTest : public EngineFixture {};

struct Marker : Behaviour {};
// Derived from Marker so that the lookups can show that asking for a base class finds derived
// components, but not the other way round.
struct SpecialMarker : Marker {};

TEST_F(ComponentLookupTest, GetComponentsFollowOrderActivityAndClass) {
  GameObject* root = GameObject::Create("Root");
  GameObject* hidden = GameObject::Create("Hidden");
  GameObject* deep = GameObject::Create("Deep");
  hidden->transform()->SetParent(root->transform());
  deep->transform()->SetParent(hidden->transform());
  hidden->SetActive(false);
  // Added before the root's marker, yet listed after it below: results follow the tree, not the
  // order of creation.
  auto* deepMarker = deep->AddComponent<SpecialMarker>();
  auto* rootMarker = root->AddComponent<Marker>();

  EXPECT_EQ(root->GetComponent<Marker>(), rootMarker);
  EXPECT_EQ(root->GetComponent<Transform>(), root->transform());
  EXPECT_EQ(root->GetComponent<SpecialMarker>(), nullptr);
  // The deep marker is left out because its parent is inactive, although its own object was never
  // switched off.
  EXPECT_EQ(root->GetComponentsInChildren<Marker>(), (std::vector<Marker*>{rootMarker}));
  EXPECT_EQ(root->GetComponentsInChildren<Marker>(true), (std::vector<Marker*>{rootMarker, deepMarker}));
  EXPECT_EQ(hidden->GetComponentInChildren<SpecialMarker>(), nullptr);
  EXPECT_EQ(hidden->GetComponentInChildren<SpecialMarker>(true), deepMarker);
  EXPECT_EQ(deepMarker->GetComponentInParent<Marker>(), rootMarker);  // inactive objects skipped
  EXPECT_EQ(deepMarker->GetComponentInParent<Marker>(true), deepMarker);
  // The search begins at the object itself, so the marker beside this transform is found before
  // any parent is looked at.
  EXPECT_EQ(deep->transform()->GetComponentInParent<Behaviour>(true), deepMarker);
}

TEST_F(ComponentLookupTest, FindSeesActiveObjectsAndFindIncludingInactiveSeesAll) {
  GameObject* canvas = GameObject::Create("Canvas");
  GameObject* panel = GameObject::Create("Panel");
  GameObject* button = GameObject::Create("Button");
  panel->transform()->SetParent(canvas->transform());
  button->transform()->SetParent(panel->transform());
  struct Case {
    std::string_view name;
    bool panelActive;
    GameObject* active;
    GameObject* any;
  };
  // A path may start at any level, as "Panel/Button" does, but each further part must be a direct
  // child, so "Canvas/Button" finds nothing. A leading slash ties the first part to a root object,
  // which Panel is not. An empty name matches nothing.
  const Case cases[] = {
      {"Button", true, button, button},
      {"Canvas/Panel/Button", true, button, button},
      {"Panel/Button", true, button, button},
      {"/Canvas/Panel", true, panel, panel},
      {"/Panel", true, nullptr, nullptr},
      {"Canvas/Button", true, nullptr, nullptr},
      {"Button", false, nullptr, button},
      {"Canvas", false, canvas, canvas},
      {"", true, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    // Set anew for each row, because the state left by the row before would otherwise carry over.
    panel->SetActive(c.panelActive);
    EXPECT_EQ(GameObject::Find(c.name), c.active) << c.name << " panel active " << c.panelActive;
    EXPECT_EQ(GameObject::FindIncludingInactive(c.name), c.any) << c.name << " panel active " << c.panelActive;
  }
}

}  // namespace
}  // namespace kova::platform
