/*
 * Checks which graphics a ray cast hits and in what order, nearest first. Hierarchies are built
 * with canvases that carry a ray caster, a screen point is cast, and the names of the hits are
 * compared. The order tests vary sorting layer, sorting order, sibling order, render mode and
 * camera depth. The filter tests vary hit areas, canvas groups and filters above a graphic. Many
 * tests change the hierarchy after a first cast and cast again, so results remembered from an
 * earlier cast must not go stale.
 */
#include <gtest/gtest.h>

#include "tests/platform/ui/ui_fixture.h"

namespace kova::platform {
namespace {

using Names = std::vector<std::string>;

// A graphic whose own hit area can be switched off.
class Holed : public Graphic {
 public:
  // Read afresh at each cast. Tests flip it between casts without telling the graphic or the ray
  // caster, so the answer itself may not be cached.
  bool valid = true;
  bool IsRaycastLocationValid(const Vector2&, Camera*) override { return valid; }
};

// A component that is not a graphic and filters the ray casts of everything below it.
class Blocker : public Behaviour, public ICanvasRaycastFilter {
 public:
  // Rejects every point while the component is enabled. Disabling or destroying it is how the
  // tests lift the block.
  bool IsRaycastLocationValid(const Vector2&, Camera*) override { return false; }
};

class GraphicRaycasterTest : public testing::UiFixture {
 protected:
  // The middle of the 1334 by 750 area used below, where graphics placed without an offset are
  // hit.
  const Vector2 centre = {667, 375};
};

TEST_F(GraphicRaycasterTest, HitsComeNearestFirstBySortingThenHierarchy) {
  Canvas* back = MakeRaycastCanvas("Back", 0);
  Canvas* front = MakeRaycastCanvas("Front", 10);
  MakeGraphic<Graphic>("back1", back->transform());
  Graphic* back2 = MakeGraphic<Graphic>("back2", back->transform());
  MakeGraphic<Graphic>("front1", front->transform());
  // Later siblings are drawn over earlier ones, so hits within a canvas come in reverse sibling
  // order: back2 before back1.
  EXPECT_EQ(HitNames(centre), (Names{"front1", "back2", "back1"}));

  // A nested canvas sorting on its own, with a ray caster of its own, at order 5.
  RectTransform* panelRect = MakeRect("Panel", back->transform());
  // Has no effect while the panel sorts on its own at order 5, between 0 and 10. Once that is
  // switched off, being the first sibling means being drawn first and therefore hit last in its
  // parent.
  panelRect->SetAsFirstSibling();
  auto* panel = panelRect->gameObject()->AddComponent<Canvas>();
  panel->SetOverrideSorting(true);
  panel->SetSortingOrder(5);
  panelRect->gameObject()->AddComponent<GraphicRaycaster>();
  MakeGraphic<Graphic>("panel1", panelRect);
  EXPECT_EQ(HitNames(centre), (Names{"front1", "panel1", "back2", "back1"}));

  // Without override sorting it draws in its parent's place, first in the hierarchy.
  panel->SetOverrideSorting(false);
  EXPECT_EQ(HitNames(centre), (Names{"front1", "back2", "back1", "panel1"}));

  // A higher sorting layer beats any order.
  back->SetSortingLayerName("Top");
  EXPECT_EQ(HitNames(centre), (Names{"back2", "back1", "panel1", "front1"}));

  // Hierarchy order decides within a canvas.
  back2->transform()->SetAsFirstSibling();
  EXPECT_EQ(HitNames(centre), (Names{"back1", "panel1", "back2", "front1"}));

  std::vector<RaycastResult> results;
  BaseRaycaster::RaycastAll(centre, results);
  ASSERT_EQ(results.size(), 4u);
  EXPECT_EQ(results[0].module.Get(), back->GetComponent<GraphicRaycaster>());
  EXPECT_EQ(results[0].sortingLayer, SortingLayer::NameToID("Top"));
  EXPECT_EQ(results[0].screenPosition, centre);
  // The last hit is front1: it still reports order 10, which shows that the layer was compared
  // before the order.
  EXPECT_EQ(results[3].sortingOrder, 10);
}

TEST_F(GraphicRaycasterTest, OnlyGraphicsUnderThePointThatAreTargets) {
  Canvas* canvas = MakeRaycastCanvas("Canvas");
  MakeGraphic<Graphic>("left", canvas->transform(), {100, 100}, {-300, 0});
  // From here each graphic is centred under the point and then given a different reason to be
  // missed, so the one left alone is the only hit expected. The graphic on the left spans x from
  // 317 to 417 on screen and answers only to its own point.
  Graphic* off = MakeGraphic<Graphic>("off", canvas->transform());
  Graphic* hidden = MakeGraphic<Graphic>("hidden", canvas->transform());
  Graphic* disabled = MakeGraphic<Graphic>("disabled", canvas->transform());
  Graphic* turned = MakeGraphic<Graphic>("turned", canvas->transform());
  Holed* holed = MakeGraphic<Holed>("holed", canvas->transform());
  MakeGraphic<Graphic>("plain", canvas->transform());
  off->SetRaycastTarget(false);
  hidden->gameObject()->SetActive(false);
  disabled->SetEnabled(false);
  // Half a turn about the y axis makes the graphic face away. It is missed only while the ray
  // caster ignores reversed graphics, which the test switches off further down.
  turned->transform()->SetLocalEulerAngles({0, 180, 0});
  holed->valid = false;
  EXPECT_EQ(HitNames(centre), (Names{"plain"}));
  EXPECT_EQ(HitNames({367, 375}), (Names{"left"}));

  canvas->GetComponent<GraphicRaycaster>()->SetIgnoreReversedGraphics(false);
  holed->valid = true;
  // The reversed and the holed graphic come back in reverse sibling order. The one that is no
  // target, the inactive one and the disabled one stay out.
  EXPECT_EQ(HitNames(centre), (Names{"plain", "holed", "turned"}));

  canvas->GetComponent<GraphicRaycaster>()->SetEnabled(false);
  EXPECT_TRUE(HitNames(centre).empty());
}

TEST_F(GraphicRaycasterTest, CanvasGroupsBlockRaycastsBelowThem) {
  Canvas* canvas = MakeRaycastCanvas("Canvas");
  RectTransform* panel = MakeRect("Panel", canvas->transform());
  auto* group = panel->gameObject()->AddComponent<CanvasGroup>();
  MakeGraphic<Graphic>("item", panel);
  RectTransform* inner = MakeRect("Inner", panel);
  auto* innerGroup = inner->gameObject()->AddComponent<CanvasGroup>();
  MakeGraphic<Graphic>("innerItem", inner);
  MakeGraphic<Graphic>("outside", canvas->transform(), {100, 100}, {300, 0});

  // Affects the item directly below the group and also the one under the inner group, although
  // that group itself still blocks. The graphic outside, centred at 667 + 300 = 967, is untouched.
  group->SetBlocksRaycasts(false);
  EXPECT_TRUE(HitNames(centre).empty());
  EXPECT_EQ(HitNames({967, 375}), (Names{"outside"}));

  innerGroup->SetIgnoreParentGroups(true);
  EXPECT_EQ(HitNames(centre), (Names{"innerItem"})) << "the groups above an ignoring group no longer count";

  // Undone first, so that the next hit on the inner item is due to the outer group being disabled
  // and not to the inner one ignoring it.
  innerGroup->SetIgnoreParentGroups(false);
  group->SetEnabled(false);
  EXPECT_EQ(HitNames(centre), (Names{"innerItem", "item"})) << "a disabled group blocks nothing";
  // The inner group reaches only its own subtree, so the item beside it is still hit.
  innerGroup->SetBlocksRaycasts(false);
  EXPECT_EQ(HitNames(centre), (Names{"item"}));
}

TEST_F(GraphicRaycasterTest, FiltersAboveApplyUpToASortingCanvas) {
  Canvas* canvas = MakeRaycastCanvas("Canvas");
  RectTransform* masked = MakeRect("Masked", canvas->transform());
  auto* blocker = masked->gameObject()->AddComponent<Blocker>();
  MakeGraphic<Graphic>("below", masked);
  // The popup is a child of the blocked object, so only its sorting canvas stands between its
  // graphic and the filter. The graphic beside it has no such canvas and is blocked.
  RectTransform* popupRect = MakeRect("Popup", masked);
  auto* popup = popupRect->gameObject()->AddComponent<Canvas>();
  popup->SetOverrideSorting(true);
  popupRect->gameObject()->AddComponent<GraphicRaycaster>();
  MakeGraphic<Graphic>("inPopup", popupRect);
  EXPECT_EQ(HitNames(centre), (Names{"inPopup"})) << "the sorting canvas is drawn apart from the filter above it";
  blocker->SetEnabled(false);
  EXPECT_EQ(HitNames(centre), (Names{"inPopup", "below"}));
}

// Each graphic's filters are listed once and listed again after the hierarchy changed: filters
// and groups added, moved away from or destroyed after a first cast count from the next one.
TEST_F(GraphicRaycasterTest, FiltersFollowTheHierarchyBetweenCasts) {
  Canvas* canvas = MakeRaycastCanvas("Canvas");
  RectTransform* panel = MakeRect("Panel", canvas->transform());
  Graphic* item = MakeGraphic<Graphic>("item", panel);
  // This first cast matters: it lets the filters be listed while there are none, so each later
  // step checks that a list already made is renewed.
  EXPECT_EQ(HitNames(centre), (Names{"item"}));

  auto* blocker = panel->gameObject()->AddComponent<Blocker>();
  EXPECT_TRUE(HitNames(centre).empty()) << "a filter added above";
  item->transform()->SetParent(canvas->transform(), false);
  EXPECT_EQ(HitNames(centre), (Names{"item"})) << "moved out from under the filter";
  item->transform()->SetParent(panel, false);
  EXPECT_TRUE(HitNames(centre).empty()) << "and back";
  Object::DestroyImmediate(blocker);
  EXPECT_EQ(HitNames(centre), (Names{"item"})) << "the filter destroyed";

  auto* group = item->gameObject()->AddComponent<CanvasGroup>();
  group->SetBlocksRaycasts(false);
  EXPECT_TRUE(HitNames(centre).empty()) << "a group added on the graphic itself";
  // Placed beside the item and not below it, so the item's group has no say here and only the new
  // graphic's own test can reject the point.
  Holed* holed = MakeGraphic<Holed>("holed", panel);
  holed->valid = false;
  EXPECT_TRUE(HitNames(centre).empty()) << "a graphic's own test, added after the first cast";
  group->SetBlocksRaycasts(true);
  holed->valid = true;
  EXPECT_EQ(HitNames(centre), (Names{"holed", "item"}));
}

TEST_F(GraphicRaycasterTest, OverlayCanvasesComeBeforeCameraCanvases) {
  // The order of 100 is far above the overlay's 0, so the overlay can come first only through its
  // render mode.
  Canvas* world = MakeRaycastCanvas("World", 100);
  GameObject* eye = GameObject::Create("Eye");
  eye->transform()->SetPosition({0, 0, -500});
  auto* camera = eye->AddComponent<Camera>();
  camera->SetOrthographic(true);
  // Half of the 750 height, so one world unit covers one pixel.
  camera->SetOrthographicSize(375);
  world->SetRenderMode(RenderMode::ScreenSpaceCamera);
  world->SetWorldCamera(camera);
  MakeGraphic<Graphic>("seen", world->transform(), {1334, 750});
  Canvas* overlay = MakeRaycastCanvas("Overlay", 0);
  MakeGraphic<Graphic>("overlaid", overlay->transform(), {1334, 750});

  std::vector<RaycastResult> results;
  BaseRaycaster::RaycastAll(centre, results);
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(results[0].gameObject->name(), "overlaid");
  EXPECT_EQ(results[1].gameObject->name(), "seen");
  // The canvas plane lies 100 units in front of the camera, at z = -500 + 100 = -400. The distance
  // is counted from the near plane, hence the subtraction.
  EXPECT_NEAR(results[1].distance, 100 - camera->nearClipPlane(), 1e-3f) << "from the near plane to the canvas";
  EXPECT_TRUE(Approximately(results[1].worldPosition, {0, 0, -400}, 1e-3f)) << testing::Text(results[1].worldPosition);

  // The viewport now ends at x = 667, so the point at 1000 misses the camera's canvas. The overlay
  // canvas does not depend on the camera and is still hit.
  camera->SetRect({0, 0, 0.5f, 1});  // the left half of the screen
  EXPECT_EQ(HitNames({1000, 375}), (Names{"overlaid"})) << "outside the camera's viewport";
}

// The ray caster's canvas is the one on its object now: added after a first cast, replaced, and
// destroyed.
TEST_F(GraphicRaycasterTest, TheCanvasIsTheOneOnTheObjectNow) {
  RectTransform* root = MakeRect("Root", nullptr);
  auto* caster = root->gameObject()->AddComponent<GraphicRaycaster>();
  MakeGraphic<Graphic>("item", root, {1334, 750});
  // With no canvas the caster reports null, and a cast must return nothing even though a graphic
  // covers the point.
  EXPECT_EQ(caster->canvas(), nullptr);
  EXPECT_EQ(HitNames(centre), Names{});

  auto* canvas = root->gameObject()->AddComponent<Canvas>();
  EXPECT_EQ(caster->canvas(), canvas);
  EXPECT_EQ(HitNames(centre), (Names{"item"}));

  // The same caster and graphic stay while the canvas is replaced. A canvas pointer kept from the
  // earlier cast would fail here, and so would a graphic still tied to the destroyed canvas.
  Object::DestroyImmediate(canvas);
  EXPECT_EQ(caster->canvas(), nullptr);
  auto* again = root->gameObject()->AddComponent<Canvas>();
  EXPECT_EQ(caster->canvas(), again);
  EXPECT_EQ(HitNames(centre), (Names{"item"}));
}

// Among camera canvases the camera of higher depth comes first, whatever the sorting order.
TEST_F(GraphicRaycasterTest, DeeperCamerasComeFirst) {
  // Builds a canvas with its own camera and three full-screen graphics, and returns the camera so
  // that the test can change its depth later.
  const auto cameraCanvas = [&](const std::string& name, float depth, int sortingOrder) {
    Canvas* canvas = MakeRaycastCanvas(name, sortingOrder);
    GameObject* eye = GameObject::Create(name + "Eye");
    eye->transform()->SetPosition({0, 0, -500});
    auto* camera = eye->AddComponent<Camera>();
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(375);
    camera->SetDepth(depth);
    canvas->SetRenderMode(RenderMode::ScreenSpaceCamera);
    canvas->SetWorldCamera(camera);
    for (int i = 0; i < 3; ++i) MakeGraphic<Graphic>(name + std::to_string(i), canvas->transform(), {1334, 750});
    return camera;
  };
  // The sorting orders oppose the depths: order 50 goes with depth 1 and order 0 with depth 2. If
  // order were compared first, the low canvas would lead.
  Camera* low = cameraCanvas("low", 1, 50);
  cameraCanvas("high", 2, 0);
  EXPECT_EQ(HitNames(centre), (Names{"high2", "high1", "high0", "low2", "low1", "low0"}));
  // A depth of 3 now beats 2, so the two groups swap as wholes. The order inside each stays last
  // sibling first.
  low->SetDepth(3);
  EXPECT_EQ(HitNames(centre), (Names{"low2", "low1", "low0", "high2", "high1", "high0"}));
}

}  // namespace
}  // namespace kova::platform
