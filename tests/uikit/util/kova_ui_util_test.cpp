/*
 * Runs the KovaUIUtil helpers on small object trees and reads back what they changed: parents,
 * sibling order, sizes, layers, groups, canvases, gray state, clicks and selection. Two recording
 * components stand on the receiving end of the gray and click calls. The canvas tests also depend
 * on the static root that a UIRoot component provides, so their fixture builds one before each
 * test and resets the statics after it.
 */
#include "uikit/util/kova_ui_util.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/ui.h"
#include "tests/uikit/support/toolkit_fixture.h"
#include "uikit/agent/i_gray.h"
#include "uikit/root/ui_root.h"

namespace kova {
namespace {

using platform::Canvas;
using platform::CanvasGroup;
using platform::GameObject;
using platform::GraphicRaycaster;
using platform::RectTransform;
using platform::Transform;
using platform::Vector2;
using platform::Vector3;

// Keeps a call count beside the last value, so that a component that was never called can be told
// from one that was set to false.
class FakeGray : public platform::Behaviour, public IGray {
 public:
  void SetGray(bool value) override {
    gray = value;
    ++calls;
  }
  bool gray = false;
  int calls = 0;
};

// Writes to lists owned by the test. Both pointers must be set before the first click, since they
// are used unchecked; only onClick may stay empty.
class ClickRecorder : public platform::Behaviour, public platform::IPointerClickHandler {
 public:
  void OnPointerClick(platform::PointerEventData& eventData) override {
    clicks->push_back(name() + " x" + std::to_string(eventData.clickCount()));
    systems->push_back(eventData.eventSystem());
    // Runs after the click is recorded, so a handler that changes the tree does not lose its own
    // entry.
    if (onClick) onClick();
  }
  std::vector<std::string>* clicks = nullptr;
  std::vector<platform::EventSystem*>* systems = nullptr;
  std::function<void()> onClick;
};

class KovaUIUtilTest : public testing::ToolkitFixture {
 protected:
  static std::vector<std::string> ChildNames(Transform* parent) {
    std::vector<std::string> names;
    for (int i = 0; i < parent->childCount(); ++i) names.push_back(parent->GetChild(i)->name());
    return names;
  }
};

TEST_F(KovaUIUtilTest, CreateGameObjectMakesAUIRectUnderTheParentWithLocalValuesReset) {
  RectTransform* parent = MakeRect("parent");
  // The parent is scaled and turned so that a child keeping its world values would show a local
  // scale other than 1 and a local turn other than 0.
  parent->SetLocalScale({2, 3, 1});
  parent->SetLocalEulerAngles({0, 0, 30});

  RectTransform* rect = KovaUIUtil::CreateGameObject(parent->gameObject(), "child");
  EXPECT_EQ(rect->name(), "child");
  EXPECT_EQ(rect->gameObject()->layer(), 5);
  EXPECT_EQ(rect->parent(), parent);
  // The rect must be the object's own transform, not a second one beside it.
  EXPECT_EQ(rect->gameObject()->transform(), rect);
  EXPECT_EQ(rect->localPosition(), Vector3(0, 0, 0));
  EXPECT_EQ(rect->localScale(), Vector3(1, 1, 1));
  EXPECT_NEAR(rect->localEulerAngles().z, 0, 1e-4);

  // Without a name the default constant is used; a null parent raises instead of making a
  // top-level object.
  EXPECT_EQ(KovaUIUtil::CreateGameObject(parent->gameObject())->name(), KovaUIUtil::kDefaultObjectName);
  EXPECT_THROW(KovaUIUtil::CreateGameObject(nullptr, "x"), platform::ArgumentNullException);
}

TEST_F(KovaUIUtilTest, RectSettersKeepTheirRulesUnderStretchedAnchors) {
  struct Case {
    const char* name;
    std::function<void(RectTransform*)> apply;
    Vector2 size;
    Vector2 anchorMin, anchorMax, pivot;
  };
  // The rect starts stretched horizontally over a 400 x 300 parent, 20 in on each side.
  const Case cases[] = {
      {"SetWidth", [](RectTransform* r) { KovaUIUtil::SetWidth(r, 150); }, {150, 50}, {0, 0.5f}, {1, 0.5f}, {0, 1}},
      {"SetHeight", [](RectTransform* r) { KovaUIUtil::SetHeight(r, 80); }, {360, 80}, {0, 0.5f}, {1, 0.5f}, {0, 1}},
      {"AutoSize", [](RectTransform* r) { KovaUIUtil::AutoSize(r); }, {400, 300}, {0, 0}, {1, 1}, {0.5f, 0.5f}},
  };
  for (const Case& c : cases) {
    RectTransform* parent = MakeRect("parent", nullptr, {400, 300});
    RectTransform* rect = MakeRect("rect", parent);
    rect->SetAnchorMin({0, 0.5f});
    rect->SetAnchorMax({1, 0.5f});
    rect->SetPivot({0, 1});
    // Across the stretched axis the size is the parent's plus the delta, 400 - 40 = 360; the
    // height is the plain 50, as both vertical anchors are equal. SetWidth to 150 therefore needs
    // a delta of -250 and must leave the height at 50. SetHeight leaves the 360 alone.
    rect->SetSizeDelta({-40, 50});
    rect->SetAnchoredPosition({17, 5});
    c.apply(rect);
    EXPECT_FLOAT_EQ(rect->rect().width, c.size.x) << c.name;
    EXPECT_FLOAT_EQ(rect->rect().height, c.size.y) << c.name;
    // The width and height setters must reach their size without touching anchors or pivot, while
    // AutoSize replaces all three.
    EXPECT_EQ(rect->anchorMin(), c.anchorMin) << c.name;
    EXPECT_EQ(rect->anchorMax(), c.anchorMax) << c.name;
    EXPECT_EQ(rect->pivot(), c.pivot) << c.name;
  }
  // AutoSize leaves no offsets at all.
  RectTransform* parent = MakeRect("parent", nullptr, {400, 300});
  RectTransform* rect = MakeRect("rect", parent, {10, 10});
  rect->SetAnchoredPosition({30, 40});
  KovaUIUtil::AutoSize(rect);
  // Zero offsets at both corners mean that neither the old size nor the old position (30, 40) has
  // survived.
  EXPECT_EQ(rect->offsetMin(), Vector2(0, 0));
  EXPECT_EQ(rect->offsetMax(), Vector2(0, 0));
}

TEST_F(KovaUIUtilTest, AddChildReparentsAndResetsTheLocalValues) {
  GameObject* parent = GameObject::Create("parent");
  parent->transform()->SetLocalPosition({100, 50, 3});
  parent->transform()->SetLocalScale({2, 2, 2});
  GameObject* child = GameObject::Create("child");
  child->transform()->SetLocalPosition({-7, 8, 9});
  child->transform()->SetLocalScale({0.5f, 4, 1});
  child->transform()->SetLocalEulerAngles({0, 0, 45});

  // The parent is moved and scaled, and the child has values of its own, so a reparenting that
  // kept either the world or the old local values would fail the checks below.
  KovaUIUtil::AddChild(child, parent);
  EXPECT_EQ(child->transform()->parent(), parent->transform());
  EXPECT_EQ(child->transform()->localPosition(), Vector3(0, 0, 0));
  EXPECT_EQ(child->transform()->localScale(), Vector3(1, 1, 1));
  EXPECT_NEAR(child->transform()->localEulerAngles().z, 0, 1e-4);
  // Follows from the zero local position: the child lands exactly on its parent.
  EXPECT_EQ(child->transform()->position(), Vector3(100, 50, 3));
}

TEST_F(KovaUIUtilTest, SwapChildIndexSwapsTwoSiblingsWhereverTheyStand) {
  struct Case {
    const char* a;
    const char* b;
    std::vector<std::string> order;
  };
  // Moving one sibling shifts those in between, so the second move can't rely on positions alone.
  // Putting A last gives B C D A, where D has slipped from 3 to 2 and still has to go to 0, for D
  // B C A. The table covers both argument directions, neighbours, and an object swapped with
  // itself, which changes nothing.
  const Case cases[] = {
      {"A", "D", {"D", "B", "C", "A"}},
      {"D", "A", {"D", "B", "C", "A"}},
      {"B", "C", {"A", "C", "B", "D"}},
      {"C", "A", {"C", "B", "A", "D"}},
      {"B", "B", {"A", "B", "C", "D"}},
  };
  for (const Case& c : cases) {
    GameObject* parent = GameObject::Create("parent");
    for (const char* name : {"A", "B", "C", "D"}) GameObject::Create(name)->transform()->SetParent(parent->transform());
    KovaUIUtil::SwapChildIndex(parent->transform()->Find(c.a), parent->transform()->Find(c.b));
    EXPECT_EQ(ChildNames(parent->transform()), c.order) << c.a << " with " << c.b;
  }
}

TEST_F(KovaUIUtilTest, SetLayerReachesEveryDescendantInactiveOnesToo) {
  GameObject* top = GameObject::Create("top");
  GameObject* middle = GameObject::Create("middle");
  GameObject* leaf = GameObject::Create("leaf");
  middle->transform()->SetParent(top->transform());
  leaf->transform()->SetParent(middle->transform());
  // The inactive object lies on the way to the leaf, so a walk over active objects alone would
  // miss both.
  middle->SetActive(false);
  GameObject* outside = GameObject::Create("outside");

  KovaUIUtil::SetLayer(top, 5);
  for (GameObject* go : {top, middle, leaf}) EXPECT_EQ(go->layer(), 5) << go->name();
  // An object outside the tree keeps the default layer.
  EXPECT_EQ(outside->layer(), 0);
}

TEST_F(KovaUIUtilTest, EnableEventSetsBlockingAndInteractabilityOnOneGroup) {
  struct Case {
    bool enable, interactable;
  };
  // The same panel serves all cases: the first call has to add the group and later ones must reuse
  // it. The first two cases flip both flags in opposite directions, so mixing them up would show.
  const Case cases[] = {{false, true}, {true, false}, {false, false}, {true, true}};
  GameObject* go = GameObject::Create("panel");
  for (const Case& c : cases) {
    KovaUIUtil::EnableEvent(go, c.enable, c.interactable);
    ASSERT_EQ(go->GetComponents<CanvasGroup>().size(), 1u);
    EXPECT_EQ(go->GetComponent<CanvasGroup>()->blocksRaycasts(), c.enable);
    EXPECT_EQ(go->GetComponent<CanvasGroup>()->interactable(), c.interactable);
  }
  // With the last argument left out, interactable is expected to be true although blocking is
  // turned off.
  KovaUIUtil::EnableEvent(go, false);
  EXPECT_TRUE(go->GetComponent<CanvasGroup>()->interactable());
}

class SetGrayTest : public KovaUIUtilTest {
 protected:
  // top (gray) > inactive (inactive, gray) > deep (gray, gray); top > plain (no gray)
  void SetUp() override {
    KovaUIUtilTest::SetUp();
    top = GameObject::Create("top");
    inactive = GameObject::Create("inactive");
    deep = GameObject::Create("deep");
    plain = GameObject::Create("plain");
    inactive->transform()->SetParent(top->transform());
    deep->transform()->SetParent(inactive->transform());
    plain->transform()->SetParent(top->transform());
    inactive->SetActive(false);
    // The order matters to the tests: the first two entries both sit on top, and index 0 is the
    // one that a call without children is expected to turn.
    grays = {top->AddComponent<FakeGray>(), top->AddComponent<FakeGray>(), inactive->AddComponent<FakeGray>(),
             deep->AddComponent<FakeGray>()};
  }
  GameObject *top, *inactive, *deep, *plain;
  std::vector<FakeGray*> grays;
};

TEST_F(SetGrayTest, WithChildrenEveryGrayTurnsInactiveOnesIncluded) {
  KovaUIUtil::SetGray(top, true);
  for (FakeGray* gray : grays) {
    EXPECT_TRUE(gray->gray) << gray->name();
    // A count of 1 shows that deep is reached once, not again for each level above it.
    EXPECT_EQ(gray->calls, 1) << gray->name();
  }
  KovaUIUtil::SetGray(top, false);
  for (FakeGray* gray : grays) EXPECT_FALSE(gray->gray) << gray->name();
}

TEST_F(SetGrayTest, WithoutChildrenOnlyTheObjectsFirstGrayTurns) {
  KovaUIUtil::SetGray(top, true, false);
  EXPECT_TRUE(grays[0]->gray);
  // Starts at 1, which takes in the second gray on top: without children, even the same object's
  // other grays are left alone.
  for (std::size_t i = 1; i < grays.size(); ++i) EXPECT_EQ(grays[i]->calls, 0) << i;
  KovaUIUtil::SetGray(plain, true, false);  // no IGray: nothing happens
  // The search goes downwards only. The parent of plain has grays, yet the ones checked stay
  // uncalled.
  KovaUIUtil::SetGray(plain, true);
  for (std::size_t i = 1; i < grays.size(); ++i) EXPECT_EQ(grays[i]->calls, 0) << i;
}

class AddCanvasTest : public KovaUIUtilTest {
 protected:
  // UIRoot is added last, when the rect, canvas, scaler and camera child are already in place. The
  // tests read its static root and rootTransform afterwards.
  void SetUp() override {
    KovaUIUtilTest::SetUp();
    GameObject* rootObject = GameObject::Create("UIRoot");
    rootObject->AddComponent<RectTransform>();
    rootObject->AddComponent<Canvas>();
    rootObject->AddComponent<platform::CanvasScaler>();
    GameObject::Create("Camera")->transform()->SetParent(rootObject->transform(), false);
    uiRoot = rootObject->AddComponent<UIRoot>();
  }
  void TearDown() override {
    // These statics outlive the objects of the test and would otherwise carry over into the next
    // one.
    UIRoot::rootCamera = nullptr;
    UIRoot::offset = {};
    KovaUIUtilTest::TearDown();
  }
  UIRoot* uiRoot = nullptr;
};

TEST_F(AddCanvasTest, AnExistingCanvasGetsTheOrderAndLayerAndOneRayCaster) {
  struct Case {
    const char* name;
    bool hadRaycaster;
  };
  const Case cases[] = {{"without a ray caster", false}, {"with a ray caster", true}};
  for (const Case& c : cases) {
    RectTransform* rect = MakeRect(c.name, UIRoot::rootTransform.Get());
    auto* existing = rect->gameObject()->AddComponent<Canvas>();
    // The canvas starts with another order and switched off, and so does the ray caster if there
    // is one. The checks then show that AddCanvas overwrites and enables what it finds instead of
    // only filling gaps.
    existing->SetSortingOrder(3);
    existing->SetEnabled(false);
    if (c.hadRaycaster) rect->gameObject()->AddComponent<GraphicRaycaster>()->SetEnabled(false);

    Canvas* canvas = KovaUIUtil::AddCanvas(rect->gameObject(), 12, 7);
    EXPECT_EQ(canvas, existing) << c.name;
    EXPECT_TRUE(canvas->enabled()) << c.name;
    EXPECT_TRUE(canvas->overrideSorting()) << c.name;
    EXPECT_EQ(canvas->sortingOrder(), 12) << c.name;
    EXPECT_EQ(canvas->sortingLayerID(), 7) << c.name;
    // Asserted, not just expected, because the next line uses the ray caster without a null check.
    ASSERT_EQ(rect->gameObject()->GetComponents<GraphicRaycaster>().size(), 1u) << c.name;
    EXPECT_TRUE(rect->gameObject()->GetComponent<GraphicRaycaster>()->enabled()) << c.name;
    // The object already hangs under the root, so it must stay where it is.
    EXPECT_EQ(rect->parent(), UIRoot::rootTransform.Get()) << c.name;
  }
}

TEST_F(AddCanvasTest, AStrayRootCanvasIsMovedUnderTheUIRoot) {
  struct Case {
    const char* name;
    int depth;  // how far below its top-level object the canvas goes
  };
  const Case cases[] = {{"top-level object", 0}, {"deep in a plain tree", 2}};
  for (const Case& c : cases) {
    RectTransform* top = MakeRect(c.name);
    top->SetLocalPosition({300, 200, 5});
    top->SetLocalScale({3, 3, 3});
    RectTransform* target = top;
    // At depth 2 the canvas goes on the lowest of three nested rects. None above it has a canvas,
    // so it is a root canvas as well.
    for (int i = 0; i < c.depth; ++i) target = MakeRect("level", target);

    Canvas* canvas = KovaUIUtil::AddCanvas(target->gameObject(), 4);
    // The top-level object moves, not the object that got the canvas, so the tree stays whole. Its
    // position and scale are reset on the way.
    EXPECT_EQ(top->parent(), UIRoot::rootTransform.Get()) << c.name;
    EXPECT_EQ(top->localPosition(), Vector3(0, 0, 0)) << c.name;
    EXPECT_EQ(top->localScale(), Vector3(1, 1, 1)) << c.name;
    EXPECT_EQ(canvas->sortingOrder(), 4) << c.name;
    // The layer argument was left out, and 0 is what it defaults to.
    EXPECT_EQ(canvas->sortingLayerID(), 0) << c.name;
  }
}

TEST_F(AddCanvasTest, ANestedCanvasOrAMissingRootMovesNothing) {
  // Under another top-level canvas the new canvas is nested, not a root: it stays.
  Canvas* other = MakeCanvas("Other");
  RectTransform* nested = MakeRect("nested", other->transform());
  KovaUIUtil::AddCanvas(nested->gameObject(), 1);
  EXPECT_EQ(nested->parent(), other->transform());
  // The canvas above isn't pulled under the root either, though it is a top-level one.
  EXPECT_EQ(other->transform()->parent(), nullptr);

  // The root's own object is never put under itself.
  KovaUIUtil::AddCanvas(UIRoot::root.Get(), 2);
  EXPECT_EQ(UIRoot::rootTransform->parent(), nullptr);

  // Only the component goes, which leaves AddCanvas without a root to move anything to.
  platform::Object::DestroyImmediate(uiRoot);
  RectTransform* stray = MakeRect("stray");
  KovaUIUtil::AddCanvas(stray->gameObject(), 1);
  EXPECT_EQ(stray->parent(), nullptr);
  // A missing root skips the move alone; the canvas is still added and set up.
  EXPECT_TRUE(stray->gameObject()->GetComponent<Canvas>()->overrideSorting());
}

TEST_F(KovaUIUtilTest, ApplayClickEventClicksTheActiveHandlersInOrder) {
  std::vector<std::string> clicks;
  std::vector<platform::EventSystem*> systems;
  auto add = [&](GameObject* go) {
    auto* recorder = go->AddComponent<ClickRecorder>();
    recorder->clicks = &clicks;
    recorder->systems = &systems;
    return recorder;
  };
  GameObject* button = GameObject::Create("button");
  GameObject* icon = GameObject::Create("icon");
  GameObject* hidden = GameObject::Create("hidden");
  GameObject* victim = GameObject::Create("victim");
  icon->transform()->SetParent(button->transform());
  hidden->transform()->SetParent(button->transform());
  victim->transform()->SetParent(button->transform());
  // The button is clicked first and removes the victim's recorder while the handlers are still
  // being called. The victim must then be skipped, not called through a dead pointer.
  add(button)->onClick = [&] { platform::Object::DestroyImmediate(victim->GetComponent<ClickRecorder>()); };
  add(icon);
  add(hidden);
  add(victim);
  hidden->SetActive(false);

  KovaUIUtil::ApplayClickEvent(button);
  // The parent comes before its child. The inactive object and the removed recorder leave no
  // entry, and each click carries a click count of 1.
  EXPECT_EQ(clicks, (std::vector<std::string>{"button x1", "icon x1"}));
  for (platform::EventSystem* system : systems) EXPECT_EQ(system, eventSystem());

  // A null object is ignored, so the two earlier clicks remain the only ones.
  KovaUIUtil::ApplayClickEvent(nullptr);
  EXPECT_EQ(clicks.size(), 2u);
}

TEST_F(KovaUIUtilTest, SetSelectedGameObjectSelectsThroughTheCurrentEventSystem) {
  GameObject* go = GameObject::Create("field");
  KovaUIUtil::SetSelectedGameObject(go);
  EXPECT_EQ(eventSystem()->currentSelectedGameObject(), go);
  // Once disabled, the system is no longer the current one but keeps its last selection. The final
  // check can thus tell that the null never reached it.
  eventSystem()->SetEnabled(false);
  KovaUIUtil::SetSelectedGameObject(nullptr);  // no event system: nothing happens
  EXPECT_EQ(eventSystem()->currentSelectedGameObject(), go);
}

}  // namespace
}  // namespace kova
