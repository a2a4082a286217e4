// Sibling order under long runs of mixed changes, checked against a plain vector kept beside
// the hierarchy: the children of a parent and the roots of the scene answer childCount,
// GetChild, GetSiblingIndex and iteration order as the vector says after every step.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "platform/testing.h"

namespace kova::platform {
namespace {

using testing::EngineFixture;

class SiblingOrderTest : public EngineFixture {
 protected:
  // The parent's children (null: the scene's roots) as the engine lists them.
  static std::vector<Transform*> Listed(Transform* parent) {
    std::vector<Transform*> listed;
    if (parent != nullptr) {
      for (int i = 0; i < parent->childCount(); ++i) listed.push_back(parent->GetChild(i));
    } else {
      for (GameObject* root : SceneManager::GetActiveScene().GetRootGameObjects()) listed.push_back(root->transform());
    }
    return listed;
  }

  static void ExpectMatches(Transform* parent, const std::vector<Transform*>& model, int step) {
    ASSERT_EQ(Listed(parent), model) << "step " << step;
    // Indices asked in an order that is neither the list's nor its reverse.
    for (std::size_t k = 0; k < model.size(); ++k) {
      const std::size_t i = (k * 7) % model.size();
      ASSERT_EQ(model[i]->GetSiblingIndex(), static_cast<int>(i)) << "step " << step;
    }
  }
};

TEST_F(SiblingOrderTest, MixedChangesKeepTheOrderOfChildrenAndRoots) {
  std::mt19937 random(7);
  Transform* parent = GameObject::Create("parent")->transform();
  std::vector<Transform*> children;  // the model of parent's children
  std::vector<Transform*> roots{parent};
  const auto pick = [&random](std::size_t size) { return static_cast<std::size_t>(random() % size); };
  for (int step = 0; step < 1500; ++step) {
    const int op = static_cast<int>(random() % 8);
    if (op <= 1 || children.empty()) {  // a new child at the end
      Transform* t = GameObject::Create("c")->transform();
      t->SetParent(parent, false);
      children.push_back(t);
      roots.erase(std::remove(roots.begin(), roots.end(), t), roots.end());
    } else if (op == 2) {  // destroy any child now
      const std::size_t i = pick(children.size());
      Object::DestroyImmediate(children[i]->gameObject());
      children.erase(children.begin() + static_cast<long>(i));
    } else if (op == 3) {  // move a child to any place, past the end included
      const std::size_t i = pick(children.size());
      Transform* t = children[i];
      const int to = static_cast<int>(pick(children.size() + 2));
      t->SetSiblingIndex(to);
      children.erase(children.begin() + static_cast<long>(i));
      children.insert(children.begin() + std::min<long>(to, static_cast<long>(children.size())), t);
    } else if (op == 4) {  // first or last
      const std::size_t i = pick(children.size());
      Transform* t = children[i];
      children.erase(children.begin() + static_cast<long>(i));
      if (random() % 2 == 0) {
        t->SetAsFirstSibling();
        children.insert(children.begin(), t);
      } else {
        t->SetAsLastSibling();
        children.push_back(t);
      }
    } else if (op == 5) {  // a child becomes a root, last among the roots
      const std::size_t i = pick(children.size());
      Transform* t = children[i];
      t->SetParent(nullptr);
      children.erase(children.begin() + static_cast<long>(i));
      roots.push_back(t);
    } else if (op == 6 && roots.size() > 1) {  // a root (not the parent) is destroyed
      const std::size_t i = 1 + pick(roots.size() - 1);
      if (roots[i] == parent) continue;
      Object::DestroyImmediate(roots[i]->gameObject());
      roots.erase(roots.begin() + static_cast<long>(i));
    } else {  // the first or the last child goes
      const std::size_t i = random() % 2 == 0 ? 0 : children.size() - 1;
      Object::DestroyImmediate(children[i]->gameObject());
      children.erase(children.begin() + static_cast<long>(i));
    }
    ExpectMatches(parent, children, step);
    if (step % 10 == 0) ExpectMatches(nullptr, roots, step);
  }
}

TEST_F(SiblingOrderTest, DeferredDestroysOfEveryOtherChildKeepTheRestInOrder) {
  Transform* parent = GameObject::Create("parent")->transform();
  std::vector<Transform*> kept;
  for (int i = 0; i < 200; ++i) {
    Transform* t = GameObject::Create("c")->transform();
    t->SetParent(parent, false);
    if (i % 2 == 0) {
      Object::Destroy(t->gameObject());
    } else {
      kept.push_back(t);
    }
  }
  StepFrames();
  ExpectMatches(parent, kept, 0);
  EXPECT_EQ(parent->Find("c"), kept.front());
}

}  // namespace
}  // namespace kova::platform
