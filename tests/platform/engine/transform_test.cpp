/*
 * Checks how transforms combine local values into world values, convert back, and keep parents,
 * children and sibling order consistent. Most geometry tests build chains with Make, where each
 * pose is relative to the parent given, and compare world results with values worked out by hand
 * or by a second route. Hierarchy tests read order and parents back after a change, and the
 * notification tests attach Recorder components that write to the fixture's log. Rounded results
 * are compared with a tolerance; the test that folds a deep chain compares matrix elements
 * exactly.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "platform/testing.h"
#include "tests/platform/engine/recorder.h"

namespace kova::platform {
namespace {

using testing::EngineFixture;
using testing::Log;
using testing::Recorder;

std::string Text(const Vector3& v) { return fmt::format("({}, {}, {})", v.x, v.y, v.z); }

// Scale defaults to one because a zero scale would collapse everything below the node onto a
// single point.
struct Pose {
  Vector3 position;
  Vector3 euler;
  Vector3 scale = Vector3::One();
};

class TransformTest : public EngineFixture {
 protected:
  Log log;  // outlives the engine, whose teardown still reports
  Transform* Make(const std::string& name, const Pose& pose, Transform* parent = nullptr) {
    Transform* t = GameObject::Create(name)->transform();
    // False keeps the local values as they are. The pose is set after parenting, so it is read
    // relative to the parent.
    if (parent != nullptr) t->SetParent(parent, false);
    t->SetLocalPosition(pose.position);
    t->SetLocalEulerAngles(pose.euler);
    t->SetLocalScale(pose.scale);
    return t;
  }
};

TEST_F(TransformTest, WorldValuesThroughRotatedAndScaledParents) {
  struct Case {
    const char* what;
    std::vector<Pose> chain;  // root first; the last is the one measured
    Vector3 position;
    Vector3 forward;  // TransformDirection(0, 0, 1)
  };
  // In the yaw case the child's (1, 0, 0) is scaled to (2, 0, 0), turned by 90 degrees to (0, 0,
  // -2), then moved by (10, 0, 0) to (10, 0, -2). In the last case (0, 0, 1) is pitched to (0, -1,
  // 0), moved to (1, -1, 0), stretched to (2, -1, 0) and moved to (3, 0, 1).
  const Case cases[] = {
      {"root", {{{1, 2, 3}, {0, 0, 0}}}, {1, 2, 3}, {0, 0, 1}},
      {"yaw and uniform scale", {{{10, 0, 0}, {0, 90, 0}, {2, 2, 2}}, {{1, 0, 0}, {}}}, {10, 0, -2}, {1, 0, 0}},
      {"roll and stretched y", {{{0, 5, 0}, {0, 0, 90}, {1, 3, 1}}, {{0, 1, 0}, {}}}, {-3, 5, 0}, {0, 0, 1}},
      {"pitch below a scaled root",
       {{{1, 1, 1}, {}, {2, 1, 1}}, {{1, 0, 0}, {90, 0, 0}}, {{0, 0, 1}, {}}},
       {3, 0, 1},
       {0, -1, 0}},
  };
  for (const Case& c : cases) {
    Transform* t = nullptr;
    // Each node becomes the parent of the next, so t ends as the deepest one.
    for (const Pose& pose : c.chain) t = Make("node", pose, t);
    EXPECT_TRUE(Approximately(t->position(), c.position, 1e-4f)) << c.what << ": " << Text(t->position());
    // Directions ignore scale: the yaw case has a scale of 2 but still expects a vector of length
    // one.
    EXPECT_TRUE(Approximately(t->TransformDirection({0, 0, 1}), c.forward, 1e-4f))
        << c.what << ": " << Text(t->TransformDirection({0, 0, 1}));
    // The matrix applied to the origin has to give the same position as position() does.
    EXPECT_TRUE(Approximately(t->localToWorldMatrix().MultiplyPoint3x4({}), c.position, 1e-4f)) << c.what;
  }
}

// World rotation and matrix fold the chain from the root: each node's are its parent's with its
// own local values applied, exactly, at every depth (short chains and ones past 32 levels are
// walked differently).
TEST_F(TransformTest, WorldValuesFoldTheWholeChainAtAnyDepth) {
  Transform* t = nullptr;
  for (int depth = 0; depth < 45; ++depth) {
    Transform* parent = t;
    // Angles change with depth so that no two levels repeat the same rotation. Scales stay near
    // one to keep the numbers moderate: 1.01 to the 45th power is about 1.56.
    t = Make("node", {{1.0f + depth, 0.5f, -2.0f}, {3.0f * depth, 7.0f, 11.0f * depth}, {1.01f, 0.99f, 1}}, parent);
    if (parent == nullptr) continue;
    // The product is normalized at each level, as part of the expected result; normalizing once at
    // the end could differ in the last bits.
    const Quaternion rotation = (parent->rotation() * t->localRotation()).Normalized();
    const Matrix4x4 matrix = parent->localToWorldMatrix() *
                             Matrix4x4::TRS(t->localPosition(), t->localRotation(), t->localScale());
    EXPECT_EQ(t->rotation(), rotation) << "depth " << depth;
    const Matrix4x4 world = t->localToWorldMatrix();
    // Walks the 16 elements row by row: i = 6 is m[1][2].
    for (int i = 0; i < 16; ++i) EXPECT_EQ(world.m[i / 4][i % 4], matrix.m[i / 4][i % 4]) << "depth " << depth << ", " << i;
  }
}

TEST_F(TransformTest, InverseTransformPointUndoesTransformPoint) {
  Transform* root = Make("root", {{3, -2, 7}, {30, 45, 10}, {2, 0.5f, 1.5f}});
  // Uneven scales above rotated children produce shear, which a single position, rotation and
  // scale cannot express. The inverse therefore has to undo the whole chain.
  Transform* mid = Make("mid", {{-1, 4, 2}, {-20, 190, 75}, {1, 3, 0.25f}}, root);
  Transform* leaf = Make("leaf", {{0.5f, 0.5f, -3}, {5, 15, 25}, {1.5f, 1.5f, 1.5f}}, mid);
  const Vector3 points[] = {{0, 0, 0}, {1, 0, 0}, {-4.5f, 2, 9}, {100, -50, 25}};
  for (Transform* t : {root, mid, leaf}) {
    for (const Vector3& p : points) {
      const Vector3 back = t->InverseTransformPoint(t->TransformPoint(p));
      EXPECT_TRUE(Approximately(back, p, 1e-3f)) << t->name() << " " << Text(p) << " -> " << Text(back);
      // The points are used as directions here; their lengths must survive as well, since scale
      // plays no part in either call.
      const Vector3 dir = t->InverseTransformDirection(t->TransformDirection(p));
      EXPECT_TRUE(Approximately(dir, p, 1e-3f)) << t->name() << " " << Text(p);
    }
  }
  EXPECT_TRUE(Approximately(leaf->position(), mid->TransformPoint(leaf->localPosition()), 1e-4f));
}

TEST_F(TransformTest, SettingWorldValuesComputesTheLocalOnes) {
  Transform* parent = Make("parent", {{1, 0, 0}, {0, 90, 0}, {2, 2, 2}});
  Transform* child = Make("child", {}, parent);
  // The local position that answers this is (-3.5, 3, 2): subtracting the parent's position gives
  // (4, 6, 7), turning back gives (-7, 6, 4), and halving undoes the scale.
  child->SetPosition({5, 6, 7});
  EXPECT_TRUE(Approximately(child->position(), {5, 6, 7}, 1e-4f)) << Text(child->position());
  const Quaternion world = Quaternion::Euler(10, 20, 30);
  child->SetRotation(world);
  EXPECT_TRUE(Approximately(child->rotation(), world, 1e-5f));
  EXPECT_TRUE(Approximately(child->lossyScale(), {2, 2, 2}, 1e-4f));
}

TEST_F(TransformTest, SetParentKeepsTheWorldPoseOrTheLocalOne) {
  struct Case {
    bool worldPositionStays;
    Vector3 position, localPosition;
  };
  // With the world pose kept, (5, 0, 0) is 4 along x from the parent, which turns back to (0, 0,
  // 4) and halves to (0, 0, 2). With the local pose kept, (5, 0, 0) doubles to (10, 0, 0), turns
  // to (0, 0, -10) and lands at (1, 0, -10).
  const Case cases[] = {
      {true, {5, 0, 0}, {0, 0, 2}},
      {false, {1, 0, -10}, {5, 0, 0}},
  };
  for (const Case& c : cases) {
    Transform* parent = Make("parent", {{1, 0, 0}, {0, 90, 0}, {2, 2, 2}});
    Transform* child = Make("child", {{5, 0, 0}, {}});
    child->SetParent(parent, c.worldPositionStays);
    EXPECT_EQ(child->parent(), parent);
    EXPECT_TRUE(Approximately(child->position(), c.position, 1e-4f)) << Text(child->position());
    EXPECT_TRUE(Approximately(child->localPosition(), c.localPosition, 1e-4f)) << Text(child->localPosition());
    // Keeping the world pose also keeps the world scale at one, so the child's local scale must
    // shrink to make up for the parent's 2.
    EXPECT_TRUE(Approximately(child->lossyScale(), c.worldPositionStays ? Vector3::One() : Vector3{2, 2, 2}, 1e-4f));
  }
}

TEST_F(TransformTest, SiblingIndexMoves) {
  struct Case {
    const char* what;
    std::function<void(const std::vector<Transform*>&)> move;
    std::string order;
  };
  // The index is the place after the move: taking A out leaves BCD, and inserting at 2 gives BCAD.
  // Indices outside the range are clamped, so 99 means last and -5 means first.
  const Case cases[] = {
      {"A to 2", [](const auto& k) { k[0]->SetSiblingIndex(2); }, "BCAD"},
      {"D first", [](const auto& k) { k[3]->SetAsFirstSibling(); }, "DABC"},
      {"A last", [](const auto& k) { k[0]->SetAsLastSibling(); }, "BCDA"},
      {"B past the end", [](const auto& k) { k[1]->SetSiblingIndex(99); }, "ACDB"},
      {"C below zero", [](const auto& k) { k[2]->SetSiblingIndex(-5); }, "CABD"},
      {"B stays", [](const auto& k) { k[1]->SetSiblingIndex(1); }, "ABCD"},
      {"C reparented away", [](const auto& k) { k[2]->SetParent(nullptr); }, "ABD"},
  };
  for (const Case& c : cases) {
    // A fresh parent for each case, so no case starts from the order another one left.
    Transform* parent = GameObject::Create("parent")->transform();
    std::vector<Transform*> kids;
    for (const char* name : {"A", "B", "C", "D"}) {
      kids.push_back(GameObject::Create(name)->transform());
      kids.back()->SetParent(parent);
    }
    c.move(kids);
    std::string order;
    for (int i = 0; i < parent->childCount(); ++i) {
      order += parent->GetChild(i)->name();
      EXPECT_EQ(parent->GetChild(i)->GetSiblingIndex(), i) << c.what;
    }
    EXPECT_EQ(order, c.order) << c.what;
  }
}

TEST_F(TransformTest, RootsHaveSiblingIndicesInTheirScene) {
  Transform* a = GameObject::Create("a")->transform();
  Transform* b = GameObject::Create("b")->transform();
  // Read rather than assumed to be 0; only the distance between the two roots matters here.
  const int base = a->GetSiblingIndex();
  EXPECT_EQ(b->GetSiblingIndex(), base + 1);
  b->SetAsFirstSibling();
  EXPECT_EQ(b->GetSiblingIndex(), 0);
  EXPECT_EQ(SceneManager::GetActiveScene().GetRootGameObjects().front(), b->gameObject());
}

TEST_F(TransformTest, HierarchyQueriesAndRefusals) {
  Transform* root = Make("root", {});
  Transform* a = Make("a", {}, root);
  Transform* b = Make("b", {}, a);
  Transform* b2 = Make("b", {}, root);
  a->gameObject()->SetActive(false);
  EXPECT_EQ(root->Find("a/b"), b);  // inactive ones included
  // Find looks at direct children for each part of the path, so the deeper b under a is not a
  // match.
  EXPECT_EQ(root->Find("b"), b2);
  EXPECT_EQ(root->Find("a/x"), nullptr);
  EXPECT_EQ(root->Find(""), nullptr);
  EXPECT_EQ(b->root(), root);
  EXPECT_TRUE(b->IsChildOf(root));
  EXPECT_FALSE(root->IsChildOf(b));
  // Would close a loop, root being an ancestor of b. The last check confirms that the refused call
  // left root without a parent.
  EXPECT_THROW(root->SetParent(b), ArgumentException);
  // Root has two children, a and the second b, so 2 is the first index out of range.
  EXPECT_THROW(root->GetChild(2), IndexOutOfRangeException);
  EXPECT_THROW(root->GetChild(-1), IndexOutOfRangeException);
  EXPECT_EQ(root->parent(), nullptr);
}

TEST_F(TransformTest, ParentAndChildrenChangesAreNotified) {
  Transform* oldParent = GameObject::Create("old")->transform();
  Transform* newParent = GameObject::Create("new")->transform();
  Transform* moved = GameObject::Create("moved")->transform();
  Transform* below = GameObject::Create("below")->transform();
  moved->SetParent(oldParent);
  below->SetParent(moved);
  // Recorders are attached once the hierarchy stands, and the log is cleared, so only the move
  // below is recorded.
  for (Transform* t : {oldParent, newParent, moved, below}) Recorder::On(t->gameObject(), log);
  log.clear();
  moved->SetParent(newParent);
  // The moved transform hears first, then what hangs below it, then the old parent and last the
  // new one.
  EXPECT_EQ(log, (Log{"moved.OnTransformParentChanged", "below.OnTransformParentChanged",
                      "old.OnTransformChildrenChanged", "new.OnTransformChildrenChanged"}));
  log.clear();
  Transform* sibling = GameObject::Create("sibling")->transform();
  sibling->SetParent(newParent);
  log.clear();
  // Reordering changes nobody's parent, so the parent alone is told.
  sibling->SetAsFirstSibling();
  EXPECT_EQ(log, (Log{"new.OnTransformChildrenChanged"}));
}

TEST_F(TransformTest, MovingUnderAnInactiveParentDeactivatesInTheHierarchy) {
  Transform* hidden = GameObject::Create("hidden")->transform();
  hidden->gameObject()->SetActive(false);
  GameObject* object = GameObject::Create("A");
  // Attached while the object is still active, so that there is an enabled component to be
  // disabled by the move.
  Recorder::On(object, log);
  log.clear();
  object->transform()->SetParent(hidden);
  EXPECT_FALSE(object->activeInHierarchy());
  EXPECT_EQ(log.front(), "A.OnDisable");
}

struct WideTransform : Transform {
  float width = 100;
};

TEST_F(TransformTest, ASubclassReplacesTheTransformAndTakesOverItsPlace) {
  Transform* parent = Make("parent", {});
  Transform* before = Make("sibling", {}, parent);
  GameObject* object = GameObject::Create("object");
  Transform* old = object->transform();
  old->SetParent(parent);
  // A later sibling makes index 1 a middle place: a replacement simply appended at the end would
  // be caught.
  Make("after", {}, parent);
  Transform* child = Make("child", {}, old);
  old->SetLocalPosition({1, 2, 3});
  // The plain pointer old must not be used once the transform is replaced; this handle can still
  // tell that it is gone.
  const Ref<Transform> oldRef = old;

  auto* wide = object->AddComponent<WideTransform>();
  EXPECT_FALSE(oldRef);
  EXPECT_EQ(object->transform(), wide);
  EXPECT_EQ(object->components().front(), wide);
  EXPECT_EQ(wide->parent(), parent);
  EXPECT_EQ(wide->GetSiblingIndex(), 1);
  EXPECT_EQ(child->parent(), wide);
  EXPECT_EQ(wide->GetChild(0), child);
  EXPECT_EQ(wide->localPosition(), (Vector3{1, 2, 3}));
  EXPECT_EQ(before->GetSiblingIndex(), 0);
  // The object already has a transform that satisfies both requests, so each returns the existing
  // one and the component count stays at one.
  EXPECT_EQ(object->AddComponent<Transform>(), wide);
  EXPECT_EQ(object->AddComponent<WideTransform>(), wide);
  EXPECT_EQ(object->components().size(), 1u);
}

}  // namespace
}  // namespace kova::platform
