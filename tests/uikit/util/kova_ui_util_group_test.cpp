/*
 * Reads the combined alpha of nested canvas groups, and the multi-touch state while simulated
 * fingers go down and up. The alpha cases reuse one three-level tree and set every group property
 * anew, whereas the touch test depends on the order of its frames.
 */
#include <gtest/gtest.h>

#include "platform/app.h"
#include "platform/testing.h"
#include "platform/ui.h"
#include "uikit/util/kova_ui_util.h"

namespace kova {
namespace {

using platform::CanvasGroup;
using platform::GameObject;

class GroupAlphaTest : public platform::testing::EngineFixture {
 protected:
  // outer (group) > inner (group) > leaf
  void SetUp() override {
    EngineFixture::SetUp();
    outer = GameObject::Create("outer");
    inner = GameObject::Create("inner");
    leaf = GameObject::Create("leaf");
    inner->transform()->SetParent(outer->transform());
    leaf->transform()->SetParent(inner->transform());
    outerGroup = outer->AddComponent<CanvasGroup>();
    innerGroup = inner->AddComponent<CanvasGroup>();
  }
  GameObject *outer, *inner, *leaf;
  CanvasGroup *outerGroup, *innerGroup;
};

TEST_F(GroupAlphaTest, MultipliesTheGroupsAboveUntilOneIgnoresItsParents) {
  struct Case {
    const char* name;
    float outerAlpha, innerAlpha;
    bool innerIgnoresParents, innerEnabled;
    float expected;
  };
  // The leaf has no group of its own, so the product starts with inner. Two halves give 0.5 * 0.5
  // = 0.25. If inner ignores its parents the walk stops there with 0.5; if inner is disabled, only
  // outer's 0.5 is left.
  const Case cases[] = {
      {"both count", 0.5f, 0.5f, false, true, 0.25f},
      {"inner ignores the outer", 0.5f, 0.5f, true, true, 0.5f},
      {"a disabled inner group is passed over", 0.5f, 0.5f, false, false, 0.5f},
      {"opaque groups", 1, 1, false, true, 1},
  };
  for (const Case& c : cases) {
    outerGroup->SetAlpha(c.outerAlpha);
    innerGroup->SetAlpha(c.innerAlpha);
    innerGroup->SetIgnoreParentGroups(c.innerIgnoresParents);
    innerGroup->SetEnabled(c.innerEnabled);
    EXPECT_FLOAT_EQ(KovaUIUtil::GetGroupAlpha(leaf), c.expected) << c.name;
  }
  // With no group on the object or above it, the alpha is the neutral 1.
  EXPECT_FLOAT_EQ(KovaUIUtil::GetGroupAlpha(GameObject::Create("alone")), 1);
}

class MultiTouchTest : public platform::testing::EventSystemFixture {};

TEST_F(MultiTouchTest, TrueWhileTwoTouchesAreDownOrOneOfThemEndsThisFrame) {
  platform::testing::PointerDown(0, {10, 10});
  StepFrames(1);
  EXPECT_FALSE(KovaUIUtil::IsMultiTouch());
  platform::testing::PointerDown(1, {20, 20});
  // A frame must pass after each simulated touch change before the new state is asked for.
  StepFrames(1);
  EXPECT_TRUE(KovaUIUtil::IsMultiTouch());
  platform::testing::PointerUp(1);
  StepFrames(1);
  EXPECT_TRUE(KovaUIUtil::IsMultiTouch());  // the lifted finger still counts in its last frame
  StepFrames(1);
  EXPECT_FALSE(KovaUIUtil::IsMultiTouch());
}

}  // namespace
}  // namespace kova
