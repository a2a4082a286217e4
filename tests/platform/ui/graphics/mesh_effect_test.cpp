/*
 * Checks how mesh effects change a graphic's generated mesh: their order, a throwing or disabled
 * effect, a rebuild nested in another, and the copies made by Outline and Shadow. The fixture
 * supplies one quad and a log that Marker effects write to when called. Tests rebuild the graphic,
 * either directly or by stepping a frame, and then compare vertex positions with sums of the
 * expected shifts.
 */
#include <gtest/gtest.h>

#include "tests/platform/ui/ui_fixture.h"

namespace kova::platform {
namespace {

using Log = std::vector<std::string>;

// Notes its turn, and moves every vertex right by `shift` while active.
class Marker : public BaseMeshEffect {
 public:
  // ModifyMesh uses this without a null check, so it must be set before the first rebuild, as
  // AddMarker does.
  Log* log = nullptr;
  std::string label;
  float shift = 0;
  bool fail = false;
  void ModifyMesh(VertexHelper& vh) override {
    // Logged before the throw and the early return, so the log shows that the effect was called
    // even when it changes nothing.
    log->push_back(label + (IsActive() ? "" : " (inactive)"));
    if (fail) throw InvalidOperationException("the effect failed");
    if (!IsActive()) return;
    for (int i = 0; i < vh.currentVertCount(); ++i) {
      UIVertex v;
      // The vertex is copied out, moved and written back; changing the local copy alone would
      // leave the mesh as it was.
      vh.PopulateUIVertex(v, i);
      v.position.x += shift;
      vh.SetUIVertex(v, i);
    }
  }
};

class MeshEffectTest : public testing::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    // The 20 by 10 quad is centred on its origin, so vertex 0 starts at (-10, -5). The expected
    // positions below build on that.
    graphic = MakeGraphic<Graphic>("Quad", MakeCanvas()->transform(), {20, 10});
  }
  Marker* AddMarker(const std::string& label, float shift) {
    auto* marker = graphic->gameObject()->AddComponent<Marker>();
    marker->log = &log;
    marker->label = label;
    marker->shift = shift;
    return marker;
  }
  Graphic* graphic = nullptr;
  Log log;
};

TEST_F(MeshEffectTest, EffectsRunInComponentOrderAndSurviveAFailingOne) {
  AddMarker("first", 1);
  Marker* failing = AddMarker("failing", 100);
  Marker* third = AddMarker("third", 10);
  failing->fail = true;
  StepFrames(1);
  EXPECT_EQ(log, (Log{"first", "failing", "third"}));
  // The result is 1: the failing effect throws before it moves a vertex, so its 100 is missing,
  // and the effect after it still adds 10.
  EXPECT_EQ(graphic->mesh().vertices[0].position.x, -10 + 1 + 10);

  log.clear();
  // A plain field, so setting it does not by itself ask for a rebuild.
  failing->fail = false;
  third->SetEnabled(false);  // the graphic rebuilds, and the disabled effect is still asked
  StepFrames(1);
  EXPECT_EQ(log, (Log{"first", "failing", "third (inactive)"}));
  EXPECT_EQ(graphic->mesh().vertices[0].position.x, -10 + 1 + 100);
}

// Rebuilds share working buffers; one started inside another's mesh effect must not disturb it.
class RebuildsAnother : public BaseMeshEffect {
 public:
  Graphic* other = nullptr;
  void ModifyMesh(VertexHelper&) override { other->Rebuild(); }
};

TEST_F(MeshEffectTest, ARebuildInsideAnEffectLeavesTheOuterMeshWhole) {
  Graphic* other = MakeGraphic<Graphic>("Other", graphic->transform()->parent(), {40, 40});
  // Added before the marker, so the nested rebuild runs after the outer quad is generated and
  // before the outer mesh's last effect. Shared buffers overwritten at that point would show up in
  // the outer result.
  graphic->gameObject()->AddComponent<RebuildsAnother>()->other = other;
  AddMarker("after", 1);
  graphic->Rebuild();
  ASSERT_EQ(graphic->mesh().vertices.size(), 4u);
  EXPECT_EQ(graphic->mesh().vertices[0].position, (Vector3{-9, -5, 0}));  // its own quad, then shifted
  ASSERT_EQ(other->mesh().vertices.size(), 4u);
  EXPECT_EQ(other->mesh().vertices[0].position, (Vector3{-20, -20, 0}));
  EXPECT_EQ(log, (Log{"after"}));
  graphic->Rebuild();  // and again, from buffers left by the first
  EXPECT_EQ(graphic->mesh().vertices.size(), 4u);
}

TEST_F(MeshEffectTest, ShadowAndOutlineCopyTheMeshUnderIt) {
  auto* outline = graphic->gameObject()->AddComponent<Outline>();
  outline->SetEffectDistance({2, 3});
  outline->SetEffectColor({1, 0, 0, 0.5f});
  graphic->SetColor({1, 1, 1, 0.5f});
  graphic->Rebuild();
  const auto& v = graphic->mesh().vertices;
  // The quad's four vertices become a stream of two triangles, six entries, and the outline yields
  // four shifted copies plus the original: 5 * 6 = 30. The original starts at entry 24, after the
  // copies, so it is drawn over them.
  ASSERT_EQ(v.size(), 5u * 6);
  const Vector3 original = {-10, -5, 0};  // the first entry of the quad's stream
  const Vector3 offsets[5] = {{2, 3, 0}, {2, -3, 0}, {-2, 3, 0}, {-2, -3, 0}, {0, 0, 0}};
  for (int copy = 0; copy < 5; ++copy) {
    EXPECT_EQ(v[static_cast<std::size_t>(copy * 6)].position, (original + offsets[copy])) << "copy " << copy;
  }
  // Both alphas of 0.5 are 128 as bytes, and 128 * 128 / 255 is about 64. Without the graphic's
  // alpha the effect's own 128 remains.
  EXPECT_EQ(v[0].color, (Color32{255, 0, 0, 64})) << "the effect colour, its alpha times the vertex's";
  EXPECT_EQ(v[24].color, (Color32{255, 255, 255, 128})) << "the mesh itself last, unchanged";

  outline->SetUseGraphicAlpha(false);
  graphic->Rebuild();
  EXPECT_EQ(graphic->mesh().vertices[0].color.a, 128);

  // The outline has to be gone before the next rebuild, so that the 12 vertices are the shadow's
  // single copy plus the original, six entries each.
  Object::DestroyImmediate(outline);
  auto* shadow = graphic->gameObject()->AddComponent<Shadow>();
  graphic->Rebuild();
  EXPECT_EQ(graphic->mesh().vertices.size(), 12u);
  EXPECT_EQ(graphic->mesh().vertices[0].position, (original + Vector3{1, -1, 0}));
  shadow->SetEnabled(false);
  graphic->Rebuild();
  EXPECT_EQ(graphic->mesh().vertices.size(), 4u) << "an inactive effect changes nothing";
}

}  // namespace
}  // namespace kova::platform
