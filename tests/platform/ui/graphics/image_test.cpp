/*
 * Checks the meshes that images build for the simple, sliced and filled types, their native size,
 * and hit tests against the sprite's alpha. A setter does not change the mesh by itself, so the
 * mesh tests call Rebuild before they look at it. Filled shapes are judged by total area and by
 * sample points, not by exact vertices, which leaves the way they are cut into triangles open.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/platform/ui/ui_fixture.h"

namespace kova::platform {
namespace {

using testing::Text;

// The area of a mesh's triangles, and whether a point lies in one of them.
float MeshArea(const UIMesh& mesh) {
  float area = 0;
  // Adding 2 to i, instead of taking 2 from the unsigned size, keeps an empty index list from
  // wrapping around.
  for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    const Vector3 a = mesh.vertices[mesh.indices[i]].position, b = mesh.vertices[mesh.indices[i + 1]].position,
                  c = mesh.vertices[mesh.indices[i + 2]].position;
    // Half the absolute cross product, so the winding does not matter. Overlapping triangles count
    // twice, which makes a mesh that covers a spot more than once come out too large.
    area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
  }
  return area;
}

bool Covers(const UIMesh& mesh, Vector2 p) {
  for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    const Vector3 a = mesh.vertices[mesh.indices[i]].position, b = mesh.vertices[mesh.indices[i + 1]].position,
                  c = mesh.vertices[mesh.indices[i + 2]].position;
    auto side = [&](const Vector3& u, const Vector3& v) { return (v.x - u.x) * (p.y - u.y) - (p.x - u.x) * (v.y - u.y); };
    const float s1 = side(a, b), s2 = side(b, c), s3 = side(c, a);
    // The point is inside when it lies on the same side of all three edges, in either winding. A
    // zero counts for both, so points on an edge are covered.
    if ((s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0)) return true;
  }
  return false;
}

class ImageTest : public testing::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    canvas = MakeRaycastCanvas("Canvas");
    // Texture coordinates in the tests are pixels divided by 128 across and by 64 up: the corner
    // (64, 32) becomes (0.5, 0.5).
    atlas = Object::Create<Texture2D>(128, 64);
  }
  Image* MakeImage(Vector2 size, Sprite* sprite) {
    auto* image = MakeGraphic<Image>("Image", canvas->transform(), size);
    image->SetSprite(sprite);
    return image;
  }

  Canvas* canvas = nullptr;
  Texture2D* atlas = nullptr;
};

TEST_F(ImageTest, SimpleImageKeepsTheSpriteProportionsWhenAsked) {
  auto* sprite = Object::Create<Sprite>(atlas, Rect{0, 0, 64, 32});
  Image* image = MakeImage({200, 200}, sprite);
  image->Rebuild();
  ASSERT_EQ(image->mesh().vertices.size(), 4u);
  EXPECT_EQ(image->mesh().vertices[2].position, (Vector3{100, 100, 0}));
  EXPECT_EQ(image->mesh().vertices[2].uv0, (Vector2{0.5f, 0.5f})) << "the sprite's corner of the atlas";
  EXPECT_EQ(image->mainTexture(), atlas);

  // The sprite is 2 : 1, so in the 200 x 200 rect it is drawn 200 x 100. The pivot at the bottom
  // centre keeps the lower edge at 0 and puts the upper one at 100.
  image->SetPreserveAspect(true);
  image->rectTransform()->SetPivot({0.5f, 0});
  image->Rebuild();
  EXPECT_EQ(image->mesh().vertices[0].position, (Vector3{-100, 0, 0})) << "shrunk towards the pivot";
  EXPECT_EQ(image->mesh().vertices[2].position, (Vector3{100, 100, 0}));

  image->SetSprite(nullptr);
  image->Rebuild();
  EXPECT_EQ(image->mainTexture(), Texture2D::whiteTexture());
  EXPECT_EQ(image->mesh().vertices[2].uv0, (Vector2{1, 1}));
}

TEST_F(ImageTest, SlicedImageKeepsItsBorders) {
  auto* sprite = Object::Create<Sprite>(atlas, Rect{0, 0, 40, 40}, Vector2{0.5f, 0.5f}, 100.0f, Vector4{10, 10, 10, 10});
  Image* image = MakeImage({100, 60}, sprite);
  image->SetType(Image::Type::Sliced);
  image->Rebuild();
  EXPECT_EQ(image->mesh().vertices.size(), 36u) << "nine quads";
  std::set<float> xs, us;
  for (const UIVertex& v : image->mesh().vertices) {
    xs.insert(v.position.x);
    us.insert(v.uv0.x);
  }
  // The rect runs from -50 to 50 and each border keeps its 10 units, which puts the cuts at -40
  // and 40. Only the middle column stretches.
  EXPECT_EQ(xs, (std::set<float>{-50, -40, 40, 50}));
  EXPECT_EQ(us, (std::set<float>{0, 10 / 128.0f, 30 / 128.0f, 40 / 128.0f}));

  image->SetFillCenter(false);
  image->Rebuild();
  // Eight quads of four vertices are left without the centre.
  EXPECT_EQ(image->mesh().vertices.size(), 32u);

  // Narrower than its two borders: they shrink alike and the middle column goes.
  image->SetFillCenter(true);
  // The borders need 10 + 10 = 20 but only 15 are there, so each shrinks to 7.5. Both cuts then
  // meet at 0, which leaves three x values instead of four.
  image->rectTransform()->SetSizeDelta({15, 60});
  image->Rebuild();
  xs.clear();
  for (const UIVertex& v : image->mesh().vertices) xs.insert(v.position.x);
  EXPECT_EQ(xs, (std::set<float>{-7.5f, 0, 7.5f}));
}

TEST_F(ImageTest, FilledImagesCoverTheirShare) {
  struct Case {
    const char* what;
    Image::FillMethod method;
    int origin;
    bool clockwise;
    float amount;
    Vector2 inside, outside;  // points of the 100 x 100 rect, centred on (0, 0)
  };
  using Method = Image::FillMethod;
  // The origin is counted separately for each method: 0 is the bottom for Radial360 but the
  // bottom-left corner for Radial90. A quarter from the right covers x from 25 to 50, so 40 is
  // inside and 20 is not.
  const Case cases[] = {
      {"horizontal from the right", Method::Horizontal, 1, true, 0.25f, {40, 0}, {20, 0}},
      {"vertical from the bottom", Method::Vertical, 0, true, 0.5f, {0, -10}, {0, 10}},
      {"radial 360 from the bottom, clockwise", Method::Radial360, 0, true, 0.25f, {-25, -25}, {25, -25}},
      {"radial 360 from the bottom, counter-clockwise", Method::Radial360, 0, false, 0.25f, {25, -25}, {-25, -25}},
      {"radial 360 from the top, three quarters", Method::Radial360, 2, true, 0.75f, {-25, -25}, {-25, 25}},
      {"radial 180 around the bottom, half", Method::Radial180, 0, true, 0.5f, {-25, 25}, {25, 25}},
      {"radial 90 around the bottom-left, half", Method::Radial90, 0, true, 0.5f, {-40, 10}, {10, -40}},
      {"radial 90 around the top-right, all", Method::Radial90, 2, false, 1, {-49, -49}, {60, 0}},
  };
  Image* image = MakeImage({100, 100}, nullptr);
  image->SetType(Image::Type::Filled);
  for (const Case& c : cases) {
    image->SetFillMethod(c.method);
    image->SetFillOrigin(c.origin);
    image->SetFillClockwise(c.clockwise);
    image->SetFillAmount(c.amount);
    image->Rebuild();
    // The area shows that the amount is right, the two points that the correct part is filled; a
    // fill from the wrong side would pass the area check alone.
    EXPECT_NEAR(MeshArea(image->mesh()), 10000 * c.amount, 0.5f) << c.what;
    EXPECT_TRUE(Covers(image->mesh(), c.inside)) << c.what << " inside " << Text(c.inside);
    EXPECT_FALSE(Covers(image->mesh(), c.outside)) << c.what << " outside " << Text(c.outside);
  }
  image->SetFillAmount(0);
  image->Rebuild();
  EXPECT_TRUE(image->mesh().vertices.empty());
  // Amounts above 1 are limited when they are set, so no rebuild is needed to see it.
  image->SetFillAmount(7);
  EXPECT_EQ(image->fillAmount(), 1);
}

TEST_F(ImageTest, NativeSizeFollowsPixelsPerUnit) {
  auto* sprite = Object::Create<Sprite>(atlas, Rect{0, 0, 64, 32});
  Image* image = MakeImage({10, 10}, sprite);
  // Stretched anchors would add the parent's size to the rect. SetNativeSize therefore has to
  // bring the upper anchor down to the lower one before its size can count as the sprite's.
  image->rectTransform()->SetAnchorMin({0, 0});
  image->rectTransform()->SetAnchorMax({1, 1});
  image->SetNativeSize();
  EXPECT_EQ(image->rectTransform()->anchorMax(), (Vector2{0, 0}));
  EXPECT_EQ(image->rectTransform()->rect().size(), (Vector2{64, 32}));
  // The override sprite takes precedence over the image's own. At 200 pixels per unit instead of
  // 100 its size is halved, from 64 x 32 to 32 x 16.
  image->SetOverrideSprite(Object::Create<Sprite>(atlas, Rect{0, 0, 64, 32}, Vector2{0.5f, 0.5f}, 200.0f));
  image->SetNativeSize();
  EXPECT_EQ(image->rectTransform()->rect().size(), (Vector2{32, 16}));
}

TEST_F(ImageTest, AlphaThresholdTestsTheSpritePixels) {
  // Left half transparent, right half opaque.
  auto* texture = Object::Create<Texture2D>(
      4, 1, std::vector<Color32>{{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 255}, {0, 0, 0, 255}});
  auto* sprite = Object::Create<Sprite>(texture, Rect{0, 0, 4, 1});
  Image* image = MakeImage({100, 50}, sprite);  // x from 617 to 717 on the screen
  struct Case {
    float threshold;
    float x;
    bool hit;
  };
  // x = 667 is the middle of the image, between a clear and an opaque pixel. The blended alpha of
  // 0.5 just meets the threshold, so equal counts as a hit. Threshold 0 accepts clear pixels, and
  // 1.01 is more than any alpha can reach.
  const Case cases[] = {
      {0, 620, true}, {0.5f, 620, false}, {0.5f, 710, true}, {0.5f, 667, true} /* alpha 0.5 between */,
      {1, 710, true}, {1.01f, 710, false},
  };
  for (const Case& c : cases) {
    image->SetAlphaHitTestMinimumThreshold(c.threshold);
    EXPECT_EQ(image->IsRaycastLocationValid({c.x, 375}, nullptr), c.hit) << c.threshold << " at " << c.x;
    // Asks the same question through the whole ray cast, to show that the image's answer decides
    // whether it is hit.
    EXPECT_EQ(HitNames({c.x, 375}).size(), c.hit ? 1u : 0u) << c.threshold << " at " << c.x;
  }

  auto* sealed = Object::Create<Texture2D>(4, 1, false);
  image->SetSprite(Object::Create<Sprite>(sealed, Rect{0, 0, 4, 1}));
  image->SetAlphaHitTestMinimumThreshold(0.5f);
  Console::ClearRecent();
  // When the texture's pixels cannot be read, the point counts as hit and one error is logged, so
  // the image stays clickable.
  EXPECT_TRUE(image->IsRaycastLocationValid({620, 375}, nullptr));
  EXPECT_EQ(CountLines(LogType::Error), 1);
}

}  // namespace
}  // namespace kova::platform
