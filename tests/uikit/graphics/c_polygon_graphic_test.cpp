// The polygon graphic's meshes: the filled fan and its closing triangle, the outline band and
// its closing quad, corner factors and their reset at rebuild, and what bad sides get.
#include "uikit/graphics/c_polygon_graphic.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/uikit/support/toolkit_fixture.h"

namespace kova {
namespace {

using platform::Vector3;

// Holds one polygon graphic whose public settings the tests change before reading its mesh.
// Calling Rebuild() builds the mesh at once, while SetAllDirty() leaves it to the next frame, and
// the corner factor test uses both routes.
class CPolygonGraphicTest : public testing::ToolkitFixture {
 protected:
  void SetUp() override {
    ToolkitFixture::SetUp();
    polygon = MakeWidget<CPolygonGraphic>("Polygon", MakeCanvas()->transform(), {200, 200});
  }
  static void ExpectAt(const Vector3& p, float x, float y) {
    EXPECT_NEAR(p.x, x, 1e-2);
    EXPECT_NEAR(p.y, y, 1e-2);
  }
  CPolygonGraphic* polygon = nullptr;
};

TEST_F(CPolygonGraphicTest, AFilledPentagonIsAFanClosingOnItsFirstCorner) {
  polygon->DrawPolygon(5);
  polygon->SetColor({1, 0, 0, 1});
  polygon->Rebuild();
  const auto& mesh = polygon->mesh();
  // One centre vertex plus five corners make 6, and five triangles of three indices make 15.
  // Corner i is therefore vertex i + 1.
  ASSERT_EQ(mesh.vertices.size(), 6u);
  ASSERT_EQ(mesh.indices.size(), 15u);
  ExpectAt(mesh.vertices[0].position, 0, 0);
  ExpectAt(mesh.vertices[1].position, 0, 50);
  // Corners go clockwise from the top at radius 50. The second is 72 degrees on, at (50 sin 72, 50
  // cos 72) = (47.55, 15.45).
  ExpectAt(mesh.vertices[2].position, 47.55f, 15.45f);
  EXPECT_EQ(mesh.vertices[0].uv0, CPolygonGraphic::UVS[0]);
  EXPECT_EQ(mesh.vertices[3].uv0, CPolygonGraphic::UVS[1]);
  EXPECT_EQ(mesh.vertices[4].color, (platform::Color32{255, 0, 0, 255}));
  EXPECT_EQ(std::vector<int>(mesh.indices.begin(), mesh.indices.begin() + 3), (std::vector<int>{1, 0, 2}));
  // The last triangle runs from corner 5 through the centre back to vertex 1, so the first corner
  // is reused and not stored twice.
  EXPECT_EQ(std::vector<int>(mesh.indices.end() - 3, mesh.indices.end()), (std::vector<int>{5, 0, 1}));
}

TEST_F(CPolygonGraphicTest, AnOutlineSquareIsABandOfFourQuads) {
  polygon->DrawPolygon(4);
  polygon->fill = false;
  polygon->Rebuild();
  const auto& mesh = polygon->mesh();
  ASSERT_EQ(mesh.vertices.size(), 16u);
  for (int q = 0; q < 4; ++q) {
    const auto* v = &mesh.vertices[static_cast<std::size_t>(q) * 4];
    // Each quad goes outer, inner, inner, outer: radius 50 outside and 45 inside, a band 5 wide.
    // Quads share no vertices, hence 4 times 4 = 16.
    EXPECT_NEAR(std::hypot(v[0].position.x, v[0].position.y), 50, 1e-3) << q;
    EXPECT_NEAR(std::hypot(v[1].position.x, v[1].position.y), 45, 1e-3) << q;
    EXPECT_NEAR(std::hypot(v[2].position.x, v[2].position.y), 45, 1e-3) << q;
    EXPECT_NEAR(std::hypot(v[3].position.x, v[3].position.y), 50, 1e-3) << q;
    for (int k = 0; k < 4; ++k) EXPECT_EQ(v[k].uv0, CPolygonGraphic::UVS[static_cast<std::size_t>(k)]);
  }
  ExpectAt(mesh.vertices[15].position, 0, 50);  // the fourth quad closes on corner 0
  ExpectAt(mesh.vertices[0].position, 0, 50);
}

TEST_F(CPolygonGraphicTest, CornerFactorsApplyAtTheNextRebuildAndResetWhenTheyDoNotFit) {
  polygon->DrawPolygon(4, {1, 1, 1, 1}, 90);
  polygon->Rebuild();
  ExpectAt(polygon->mesh().vertices[1].position, 50, 0);  // rotated a quarter clockwise
  // At 90 degrees of rotation corner 2 lies at (-50, 0), and factor 0.5 pulls it in to (-25, 0).
  // Indices 9 and -1 match no corner and must be ignored without touching the list.
  polygon->SetVerticeDistance(2, 0.5f);
  polygon->SetVerticeDistance(9, 0.1f);   // no such corner
  polygon->SetVerticeDistance(-1, 0.1f);
  polygon->SetAllDirty();
  StepFrames(1);
  ExpectAt(polygon->mesh().vertices[3].position, -25, 0);  // corner 2 halfway in
  polygon->SetVerticeDistance(1, 0.5f);  // not marked dirty: the drawing stays
  StepFrames(1);
  // Corner 1 keeps its full radius at (0, -50) although its factor is already 0.5, because
  // changing a factor does not by itself ask for a rebuild.
  ExpectAt(polygon->mesh().vertices[2].position, 0, -50);

  // Five factors cannot serve six sides, so the rebuild replaces the whole list with six ones.
  // Corner 0 is back at (0, 50), as no rotation was passed.
  polygon->DrawPolygon(6, {0.5f, 0.5f, 0.5f, 0.5f, 0.5f});
  polygon->Rebuild();
  EXPECT_EQ(polygon->VerticesDistances, (std::vector<float>(6, 1.0f)));
  EXPECT_EQ(polygon->mesh().vertices.size(), 7u);
  ExpectAt(polygon->mesh().vertices[1].position, 0, 50);
}

TEST_F(CPolygonGraphicTest, BadSidesDrawNothing) {
  EXPECT_THROW(polygon->DrawPolygon(-1), platform::ArgumentOutOfRangeException);
  EXPECT_THROW(polygon->DrawPolygon(-2, {}, 0), platform::ArgumentOutOfRangeException);
  for (bool fill : {true, false}) {
    polygon->fill = fill;
    polygon->DrawPolygon(0);
    polygon->Rebuild();
    EXPECT_TRUE(polygon->mesh().vertices.empty());
    // The sides field is public, so a negative count can get past the check in DrawPolygon.
    // Rebuild must cope with it on its own, in both fill modes.
    polygon->sides = -3;
    polygon->Rebuild();
    EXPECT_TRUE(polygon->mesh().vertices.empty());
  }
  EXPECT_EQ(polygon->mainTexture(), platform::Texture2D::whiteTexture());
  auto* texture = platform::Object::Create<platform::Texture2D>(4, 4);
  polygon->SetTexture(texture);
  EXPECT_EQ(polygon->mainTexture(), texture);
}

}  // namespace
}  // namespace kova
