// The physics scenes on real scene objects: rays into turned and scaled boxes and spheres,
// starts inside a shape, layer masks and inactive objects; points in 2D boxes, circles and a
// concave polygon.
#include <gtest/gtest.h>

#include "platform/physics.h"
#include "platform/testing.h"

namespace kova::platform {
namespace {

class Colliders : public testing::EngineFixture {};

TEST_F(Colliders, RaysStrikeTheNearestShapeOnTheMaskedLayers) {
  GameObject* box = GameObject::Create("Box");
  box->transform()->SetPosition({0, 0, 10});
  box->transform()->SetRotation(Quaternion::Euler(0, 45, 0));
  box->transform()->SetLocalScale({2, 2, 2});
  box->AddComponent<BoxCollider>();  // a unit cube scaled to 2: its corner faces the ray
  GameObject* ball = GameObject::Create("Ball");
  ball->transform()->SetPosition({0, 0, 20});
  // Ball and box stand in one line, with the ball behind, so the nearest hit is the box as long as
  // the box takes part.
  ball->AddComponent<SphereCollider>()->radius = 1;
  ball->SetLayer(8);

  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({{0, 0, 0}, {0, 0, 1}}, hit));
  EXPECT_EQ(hit.transform(), box->transform());
  // Scaled to 2, the box reaches 1 from its centre to each face and sqrt(2) to the edge turned to
  // the ray, so the hit is at 10 - 1.414 = 8.586.
  EXPECT_NEAR(hit.distance, 10 - std::sqrt(2.0f), 1e-4);
  EXPECT_FALSE(Physics::Raycast({{0, 0, 0}, {0, 0, 1}}, hit, 5)) << "beyond the distance";
  // The mask has one bit for each layer. Bit 8 admits the ball alone, whose near side is at 20 - 1
  // = 19 with the normal facing back along the ray.
  ASSERT_TRUE(Physics::Raycast({{0, 0, 0}, {0, 0, 1}}, hit, 100, 1 << 8));
  EXPECT_EQ(hit.transform(), ball->transform());
  EXPECT_NEAR(hit.point.z, 19, 1e-4);
  EXPECT_NEAR(hit.normal.z, -1, 1e-4);
  EXPECT_FALSE(Physics::Raycast({{0, 0, 20}, {0, 0, 1}}, hit, 100, 1 << 8)) << "a start inside";
  // A miss also clears the hit left over from the previous ray.
  EXPECT_EQ(hit.collider, nullptr);
  box->SetActive(false);
  ASSERT_TRUE(Physics::Raycast({{0, 0, 0}, {0, 0, 1}}, hit));
  EXPECT_EQ(hit.transform(), ball->transform());
  EXPECT_FALSE(Physics::Raycast({{0, 5, 0}, {0, 0, 1}}, hit)) << "passing above";
}

TEST_F(Colliders, PointsFallInsideTheirTwoDimensionalShapes) {
  GameObject* object = GameObject::Create("Flat");
  object->transform()->SetPosition({10, 0, 0});
  auto* box = object->AddComponent<BoxCollider2D>();
  // Centred on x = 10, the box covers x from 9 to 11 and y from -0.5 to 0.5.
  box->size = {2, 1};
  GameObject* round = GameObject::Create("Round");
  round->transform()->SetLocalScale({2, 2, 1});
  auto* circle = round->AddComponent<CircleCollider2D>();
  // The object's scale applies to the offset too: 5 * 2 puts the centre at y = 10. The cases at
  // 10.9 and 11.1 then lie on either side of the edge.
  circle->offset = {0, 5};
  GameObject* shape = GameObject::Create("Shape");
  shape->transform()->SetPosition({-10, 0, 0});
  auto* polygon = shape->AddComponent<PolygonCollider2D>();
  polygon->points = {{0, 0}, {4, 0}, {4, 4}, {2, 1}, {0, 4}};  // a notch from the top

  struct Case {
    const char* name;
    Vector2 point;
    Collider2D* want;
  };
  // Polygon points are relative to its object at x = -10. World (-8, 3) is local (2, 3), above the
  // notch's bottom at (2, 1), so it is outside. World (-6.5, 3) is local (3.5, 3), and at that
  // height the right arm runs from about 3.33 to 4, so it is inside.
  const Case cases[] = {
      {"inside the box", {10.9f, 0.4f}, box},
      {"beside the box", {11.1f, 0}, nullptr},
      {"inside the scaled, offset circle", {0, 10.9f}, circle},
      {"outside the circle", {0, 11.1f}, nullptr},
      {"in the polygon's foot", {-8, 0.5f}, polygon},
      {"in the polygon's notch", {-8, 3}, nullptr},
      {"in the polygon's right arm", {-6.5f, 3}, polygon},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Physics2D::PointCast(c.point).collider, c.want);
  }
  // The point is in the middle of the box, so only the mask can rule it out.
  EXPECT_EQ(Physics2D::PointCast({10, 0}, 1 << 3).collider, nullptr) << "masked out";
}

}  // namespace
}  // namespace kova::platform
