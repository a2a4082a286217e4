// Hierarchies far deeper than the C stack could walk by recursion: every walk over parents or
// children keeps its own stack, and keeps the order a recursive walk had.
#include <gtest/gtest.h>

#include <string>

#include "platform/testing.h"
#include "tests/platform/engine/recorder.h"

namespace kova::platform {
namespace {

using testing::EngineFixture;
using testing::Log;
using testing::Recorder;

// Index 0 is the root and index kDepth - 1 the leaf. Halving gives 50000, so the detached lower
// half below is itself far too deep for recursion.
constexpr int kDepth = 100000;

class DeepHierarchyTest : public EngineFixture {
 protected:
  Log log;
  // A chain of kDepth objects named "n", root first, with recorders on the first and last.
  std::vector<GameObject*> Chain() {
    std::vector<GameObject*> chain;
    chain.reserve(kDepth);
    for (int i = 0; i < kDepth; ++i) {
      GameObject* object = GameObject::Create("n");
      // Linking each object to the one before it makes chain[i] sit exactly i levels below the
      // root.
      if (i > 0) object->transform()->SetParent(chain.back()->transform(), false);
      chain.push_back(object);
    }
    // Only the two ends record, so a walk over all 100000 objects leaves two log lines, and the
    // second proves it reached the bottom.
    Recorder::On(chain.front(), log, "top");
    Recorder::On(chain.back(), log, "leaf");
    // Attaching a recorder to an active object logs Awake and OnEnable at once. Dropping them lets
    // the tests compare the whole log.
    log.clear();
    return chain;
  }
};

TEST_F(DeepHierarchyTest, AChainOfAHundredThousandActivatesDeactivatesAndIsDestroyed) {
  std::vector<GameObject*> chain = Chain();
  chain.front()->SetActive(false);
  EXPECT_FALSE(chain.back()->activeInHierarchy());
  EXPECT_EQ(log, (Log{"top.OnDisable", "leaf.OnDisable"}));
  log.clear();
  chain.front()->SetActive(true);
  EXPECT_TRUE(chain.back()->activeInHierarchy());
  EXPECT_EQ(log, (Log{"top.OnEnable", "leaf.OnEnable"}));

  EXPECT_EQ(chain.back()->transform()->root(), chain.front()->transform());
  EXPECT_NE(chain.front()->GetComponentInChildren<Recorder>(), nullptr);
  // The single search above can be answered by the root itself. Finding exactly 2 needs a walk
  // down to the leaf.
  EXPECT_EQ(chain.front()->GetComponentsInChildren<Recorder>().size(), 2u);
  // The other objects keep a zero local position, so the leaf's world x is 1 only if every parent
  // link up to the root is applied.
  chain.front()->transform()->SetLocalPosition({1, 0, 0});
  EXPECT_FLOAT_EQ(chain.back()->transform()->position().x, 1);
  EXPECT_FLOAT_EQ(chain.back()->transform()->rotation().w, 1);

  Transform* middle = chain[kDepth / 2]->transform();
  middle->SetParent(nullptr, true);  // the lower half's parent-changed walk
  // Hangs chain[50000] back under chain[49999], so that destroying the root below still reaches
  // the leaf.
  middle->SetParent(chain[kDepth / 2 - 1]->transform(), false);

  log.clear();
  Object::DestroyImmediate(chain.front());
  // Destroying takes two passes: the whole hierarchy is disabled before the first OnDestroy runs.
  EXPECT_EQ(log, (Log{"top.OnDisable", "leaf.OnDisable", "top.OnDestroy", "leaf.OnDestroy"}));
  EXPECT_EQ(GameObject::Find("n"), nullptr);
}

TEST_F(DeepHierarchyTest, PathsAsDeepAsTheChainAreFound) {
  std::vector<GameObject*> chain = Chain();
  std::string path = "n";
  for (int i = 1; i < kDepth; ++i) path += "/n";
  // All objects share one name, so only the number of segments selects the target: kDepth segments
  // fit just from the root to the leaf.
  EXPECT_EQ(GameObject::Find(path), chain.back());
  EXPECT_EQ(GameObject::Find("/" + path), chain.back());
  // One segment more than the chain has levels runs past the leaf and finds nothing.
  EXPECT_EQ(GameObject::Find("/" + path + "/n"), nullptr);
  // Transform::Find starts at the children, so the first "n/" is cut off. The full path, tried
  // next, is one level too long.
  EXPECT_EQ(chain.front()->transform()->Find(path.substr(2)), chain.back()->transform());
  EXPECT_EQ(chain.front()->transform()->Find(path), nullptr);
}

TEST_F(DeepHierarchyTest, WalksKeepTheirDepthFirstOrder) {
  // root{a{a1, a2}, b{b1}}: children in order, each subtree before the next sibling.
  GameObject* root = GameObject::Create("root");
  const auto child = [&](const char* name, GameObject* parent) {
    GameObject* object = GameObject::Create(name);
    object->transform()->SetParent(parent->transform(), false);
    Recorder::On(object, log);
    return object;
  };
  Recorder::On(root, log);
  GameObject* a = child("a", root);
  child("a1", a);
  child("a2", a);
  GameObject* b = child("b", root);
  child("b1", b);
  log.clear();
  root->SetActive(false);
  EXPECT_EQ(log, (Log{"root.OnDisable", "a.OnDisable", "a1.OnDisable", "a2.OnDisable", "b.OnDisable", "b1.OnDisable"}));
  log.clear();
  root->SetActive(true);
  std::vector<std::string> names;
  for (Recorder* r : root->GetComponentsInChildren<Recorder>()) names.push_back(r->name());
  EXPECT_EQ(names, (std::vector<std::string>{"root", "a", "a1", "a2", "b", "b1"}));
  log.clear();
  b->transform()->SetParent(a->transform(), false);
  // The moved subtree hears first, from its top down, then the old parent, then the new one.
  EXPECT_EQ(log, (Log{"b.OnTransformParentChanged", "b1.OnTransformParentChanged", "root.OnTransformChildrenChanged",
                      "a.OnTransformChildrenChanged"}));
  log.clear();
  Object::DestroyImmediate(root);
  // The tree is now root{a{a1, a2, b{b1}}}, which gives the same depth-first order as before the
  // move.
  EXPECT_EQ(log, (Log{"root.OnDisable", "a.OnDisable", "a1.OnDisable", "a2.OnDisable", "b.OnDisable", "b1.OnDisable",
                      "root.OnDestroy", "a.OnDestroy", "a1.OnDestroy", "a2.OnDestroy", "b.OnDestroy", "b1.OnDestroy"}));
}

}  // namespace
}  // namespace kova::platform
