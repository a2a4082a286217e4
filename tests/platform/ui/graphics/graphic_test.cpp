/*
 * Checks when a graphic rebuilds its mesh, which canvas it belongs to, how deep it is drawn and
 * how its renderer colour fades. Changes only mark a graphic as dirty; the mesh is rebuilt in the
 * render step, after LateUpdate, or by a direct call to Rebuild. The tests count mesh fills and
 * compare the values before and after StepFrames, so the place of each step matters.
 */
#include <gtest/gtest.h>

#include "tests/platform/ui/ui_fixture.h"

namespace kova::platform {
namespace {

using testing::Text;

// A graphic that counts its mesh fills.
class CountingGraphic : public Graphic {
 public:
  int populated = 0;

 protected:
  void OnPopulateMesh(VertexHelper& vh) override {
    ++populated;
    // The base class still fills in its quad, so the tests can read real vertices as well as the
    // count.
    Graphic::OnPopulateMesh(vh);
  }
};

// Changes a graphic's colour in Update and notes, in LateUpdate, the mesh colour it sees then.
class ColourChanger : public Behaviour {
 public:
  Graphic* target = nullptr;
  Color32 seenInLateUpdate;

 protected:
  void Update() override { target->SetColor({1, 0, 0, 1}); }
  // at(0) throws while the mesh is empty, so the target must have been built before this first
  // runs.
  void LateUpdate() override { seenInLateUpdate = target->mesh().vertices.at(0).color; }
};

class GraphicTest : public testing::UiFixture {};

TEST_F(GraphicTest, DirtyGraphicsRebuildOnceInTheRenderStep) {
  Canvas* canvas = MakeCanvas();
  auto* graphic = MakeGraphic<CountingGraphic>("Quad", canvas->transform(), {40, 20});
  EXPECT_EQ(graphic->populated, 0) << "nothing is built before the render step";
  StepFrames(1);
  EXPECT_EQ(graphic->populated, 1);

  graphic->SetColor({0, 1, 0, 1});
  graphic->SetColor({0, 0, 1, 1});
  graphic->rectTransform()->SetSizeDelta({50, 20});
  EXPECT_EQ(graphic->populated, 1);
  StepFrames(1);
  EXPECT_EQ(graphic->populated, 2) << "three changes, one rebuild";
  EXPECT_EQ(graphic->mesh().vertices.at(2).color, (Color32{0, 0, 255, 255}));
  // The pivot is in the centre, so the top-right corner of the 50 x 20 rect lies at (25, 10).
  EXPECT_EQ(graphic->mesh().vertices.at(2).position, (Vector3{25, 10, 0}));
  StepFrames(2);
  EXPECT_EQ(graphic->populated, 2) << "nothing changed, nothing rebuilt";

  auto* changer = GameObject::Create("Changer")->AddComponent<ColourChanger>();
  // Update turns the graphic red in the next frame, yet LateUpdate of that same frame still reads
  // the old blue mesh. Only after the whole frame is the mesh red.
  changer->target = graphic;
  StepFrames(1);
  EXPECT_EQ(changer->seenInLateUpdate, (Color32{0, 0, 255, 255})) << "the mesh changes after LateUpdate";
  EXPECT_EQ(graphic->mesh().vertices.at(0).color, (Color32{255, 0, 0, 255}));
}

TEST_F(GraphicTest, RebuildNowAndTheDefaultQuad) {
  Canvas* canvas = MakeCanvas();
  auto* graphic = MakeGraphic<CountingGraphic>("Quad", canvas->transform(), {40, 20});
  // With the pivot at the top-left corner the rect runs from 0 to 40 in x and from -20 to 0 in y.
  // Vertices go bottom-left, top-left, top-right, bottom-right.
  graphic->rectTransform()->SetPivot({0, 1});
  graphic->Rebuild();
  EXPECT_EQ(graphic->populated, 1);
  const UIMesh& mesh = graphic->mesh();
  ASSERT_EQ(mesh.vertices.size(), 4u);
  EXPECT_EQ(mesh.vertices[0].position, (Vector3{0, -20, 0}));
  EXPECT_EQ(mesh.vertices[2].position, (Vector3{40, 0, 0}));
  EXPECT_EQ(mesh.vertices[1].uv0, (Vector2{0, 1}));
  EXPECT_EQ(mesh.indices, (std::vector<int>{0, 1, 2, 2, 3, 0}));
  // The graphic was queued when it was created and Rebuild did not take it out of the queue, so
  // the render step must notice that it is clean.
  StepFrames(1);
  EXPECT_EQ(graphic->populated, 1) << "the queued rebuild found nothing left to do";
}

TEST_F(GraphicTest, DirtyCallbacksRunInOrderAndSurviveAFailingOne) {
  Canvas* canvas = MakeCanvas();
  auto* graphic = MakeGraphic<Graphic>("Quad", canvas->transform());
  std::vector<std::string> calls;
  graphic->RegisterDirtyVerticesCallback([&] { calls.push_back("first"); });
  graphic->RegisterDirtyVerticesCallback([&] {
    calls.push_back("failing");
    throw InvalidOperationException("a callback failed");
  });
  const auto third = graphic->RegisterDirtyVerticesCallback([&] { calls.push_back("third"); });
  graphic->RegisterDirtyMaterialCallback([&] { calls.push_back("material"); });
  graphic->RegisterDirtyLayoutCallback([&] { calls.push_back("layout"); });

  Console::ClearRecent();
  graphic->SetColor({0.5f, 0.5f, 0.5f, 1});
  // A colour change marks the vertices only: neither the material nor the layout callback runs.
  // The third callback runs although the one before it threw.
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "failing", "third"}));
  EXPECT_EQ(CountLines(LogType::Exception), 1);

  calls.clear();
  graphic->UnregisterDirtyVerticesCallback(third);
  graphic->SetAllDirty();
  // SetAllDirty reports layout, then vertices, then material, whatever order the callbacks were
  // registered in.
  EXPECT_EQ(calls, (std::vector<std::string>{"layout", "first", "failing", "material"}));

  calls.clear();
  // calls was cleared before this, so disabling must not run any callback either.
  graphic->SetEnabled(false);
  graphic->SetVerticesDirty();
  EXPECT_TRUE(calls.empty()) << "a graphic that is not active is not marked";
}

TEST_F(GraphicTest, BelongsToTheNearestEnabledCanvas) {
  Canvas* root = MakeCanvas("Root");
  Canvas* nested = MakeRect("Nested", root->transform())->gameObject()->AddComponent<Canvas>();
  auto* graphic = MakeGraphic<Graphic>("Quad", nested->transform());
  EXPECT_EQ(graphic->canvas(), nested);
  // The canvas is asked for again without a frame in between, so a remembered one has to be
  // dropped as soon as a canvas is switched or the parent changes.
  nested->SetEnabled(false);
  EXPECT_EQ(graphic->canvas(), root);
  nested->SetEnabled(true);
  EXPECT_EQ(graphic->canvas(), nested);
  graphic->transform()->SetParent(nullptr);
  EXPECT_EQ(graphic->canvas(), nullptr);
  EXPECT_EQ(graphic->depth(), -1) << "not under a canvas: not drawn";

  // A graphic added to an object with a plain transform gives it a RectTransform.
  GameObject* plain = GameObject::Create("Plain");
  plain->AddComponent<Image>();
  // The transform is fetched from the object again here, because adding the image replaced the
  // plain one.
  EXPECT_NE(dynamic_cast<RectTransform*>(plain->transform()), nullptr);
}

TEST_F(GraphicTest, DepthFollowsHierarchyOrderAcrossRootCanvases) {
  Canvas* first = MakeCanvas("First");
  Canvas* second = MakeCanvas("Second");
  // Created before the graphics of the first canvas, so a depth that followed the order of
  // creation would fail below.
  auto* b = MakeGraphic<Graphic>("b", second->transform());
  auto* a1 = MakeGraphic<Graphic>("a1", first->transform());
  auto* a2 = MakeGraphic<Graphic>("a2", a1->transform());
  auto* a3 = MakeGraphic<Graphic>("a3", first->transform());
  // A parent comes before its children, and these before the parent's next sibling: a1, a2, a3.
  EXPECT_LT(a1->depth(), a2->depth());
  EXPECT_LT(a2->depth(), a3->depth());
  EXPECT_LT(a3->depth(), b->depth()) << "the second root canvas comes later in the scene";
  a3->transform()->SetAsFirstSibling();
  EXPECT_LT(a3->depth(), a1->depth());
  a1->gameObject()->SetActive(false);
  // a2 is active itself, but its parent is not, so it is not drawn and has no depth.
  EXPECT_EQ(a2->depth(), -1);
}

TEST_F(GraphicTest, CrossFadeStepsTheRendererColourOnTheEngineClock) {
  Canvas* canvas = MakeCanvas();
  auto* graphic = MakeGraphic<Graphic>("Quad", canvas->transform());
  // The third argument chooses whether the fade ignores the time scale, the fourth whether alpha
  // takes part.
  graphic->CrossFadeColor({0, 0, 0, 0.5f}, 0.5f, false, true);
  StepFrames(1, 0.1);
  // 0.1 s of 0.5 s is a fifth of the way: red goes from 1 to 0.8, and alpha, heading for 0.5, from
  // 1 to 0.9.
  EXPECT_NEAR(graphic->rendererColor().r, 0.8f, 1e-4f);
  EXPECT_NEAR(graphic->rendererColor().a, 0.9f, 1e-4f);
  Time::SetTimeScale(0);
  StepFrames(2, 0.1);
  EXPECT_NEAR(graphic->rendererColor().r, 0.8f, 1e-4f) << "the scaled clock stands still";
  Time::SetTimeScale(1);
  // One second for the 0.4 s that remain. The fade must stop exactly on its target and not run
  // past it.
  StepFrames(10, 0.1);
  EXPECT_EQ(graphic->rendererColor(), (Color{0, 0, 0, 0.5f}));

  graphic->CrossFadeAlpha(1, 0, true);
  EXPECT_EQ(graphic->rendererColor(), (Color{0, 0, 0, 1})) << "0 seconds: at once, colour kept";
  graphic->CrossFadeColor({1, 1, 1, 0}, 1, true, false);
  StepFrames(1, 0.5);
  // Half of one second, so green is halfway from 0 to 1. Alpha keeps its 1 although the target
  // colour has 0.
  EXPECT_NEAR(graphic->rendererColor().g, 0.5f, 1e-4f);
  EXPECT_EQ(graphic->rendererColor().a, 1) << "alpha left out";
  EXPECT_EQ(graphic->color(), Color::White()) << "the graphic's own colour is not touched";
}

}  // namespace
}  // namespace kova::platform
