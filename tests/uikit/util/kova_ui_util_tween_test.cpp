/*
 * Runs the fades and size tweens of KovaUIUtil frame by frame and checks the values on the way,
 * the end values and the callbacks. A tween is tied to the object it changes, the group for fades
 * and the rect for sizes, and the tests use that target to find, stop or count tweens. Times are
 * given in seconds, and sixty stepped frames make up one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/tween.h"
#include "platform/ui.h"
#include "tests/uikit/support/toolkit_fixture.h"
#include "uikit/util/kova_ui_util.h"

namespace kova {
namespace {

using platform::CanvasGroup;
using platform::Ease;
using platform::GameObject;
using platform::RectTransform;
using platform::Tweens;

class GroupFadeTest : public testing::ToolkitFixture {
 protected:
  void SetUp() override {
    ToolkitFixture::SetUp();
    panel = GameObject::Create("panel");
  }
  // Null until a fade or alpha call has added the group, since SetUp makes a bare panel.
  CanvasGroup* group() const { return panel->GetComponent<CanvasGroup>(); }
  GameObject* panel = nullptr;
};

TEST_F(GroupFadeTest, SetGroupAlphaInTimeFadesWithTheEaseAndCallsBackOnce) {
  int completed = 0;
  KovaUIUtil::SetGroupAlphaInTime(panel, 0, 1, Ease::Linear, [&] { ++completed; });
  ASSERT_NE(group(), nullptr);
  StepFrames(30);  // half a second: linear is half way
  EXPECT_NEAR(group()->alpha(), 0.5f, 0.02f);
  EXPECT_EQ(completed, 0);
  // Brings the total to 70 frames, past the 60 that the fade needs, so a callback that ran more
  // than once would be counted.
  StepFrames(40);
  EXPECT_FLOAT_EQ(group()->alpha(), 0);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(panel->GetComponents<CanvasGroup>().size(), 1u);
}

TEST_F(GroupFadeTest, EachSetterEndsTheRunningFadeWithoutCompletingIt) {
  struct Case {
    const char* name;
    void (*interrupt)(GameObject*);
    float alphaAfter;  // frames later
  };
  // The second case has a time of 0 and must still arrive at its value and end the old fade.
  const Case cases[] = {
      {"SetGroupAlpha", [](GameObject* go) { KovaUIUtil::SetGroupAlpha(go, 0.7f); }, 0.7f},
      {"SetGroupAlphaInTime", [](GameObject* go) { KovaUIUtil::SetGroupAlphaInTime(go, 1, 0); }, 1},
      {"DOFade", [](GameObject* go) { KovaUIUtil::DOFade(go, 0.25f, 0.1f).SetEase(Ease::Linear); }, 0.25f},
  };
  // The panel and its group are shared, so each case after the first starts from the alpha the
  // last one left.
  for (const Case& c : cases) {
    int completed = 0;
    KovaUIUtil::SetGroupAlphaInTime(panel, 0, 1, Ease::Linear, [&] { ++completed; });
    StepFrames(10);
    c.interrupt(panel);
    // Together with the first 10 frames this passes the old fade's full second. Had it kept
    // running, it would have pulled the alpha to 0 and called back.
    StepFrames(90);
    EXPECT_FLOAT_EQ(group()->alpha(), c.alphaAfter) << c.name;
    EXPECT_EQ(completed, 0) << c.name;
  }
}

TEST_F(GroupFadeTest, DOFadeReturnsTheFadeAimedAtTheGroup) {
  platform::Tween fade = KovaUIUtil::DOFade(panel, 0, 2);
  EXPECT_TRUE(fade);
  EXPECT_EQ(fade.target(), group());
  // Exactly one tween ends, so the fade is the only one on the group.
  EXPECT_EQ(Tweens::KillByTarget(group()), 1);
}

class SizeTweenTest : public testing::ToolkitFixture {};

TEST_F(SizeTweenTest, DOWidthAndDOHeightPassOnlyWholeSizes) {
  struct Case {
    const char* name;
    platform::Tween (*start)(RectTransform*, float, float);
    float (*read)(const RectTransform*);
  };
  const Case cases[] = {
      {"DOWidth", &KovaUIUtil::DOWidth, [](const RectTransform* r) { return r->rect().width; }},
      {"DOHeight", &KovaUIUtil::DOHeight, [](const RectTransform* r) { return r->rect().height; }},
  };
  for (const Case& c : cases) {
    // Stretched anchors: the size is set with them, so it is exact whatever the parent is.
    RectTransform* parent = MakeRect("parent", nullptr, {333, 222});
    RectTransform* rect = MakeRect("rect", parent, {100, 100});
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    c.start(rect, 100, 0);  // from whatever it is to 100 at once
    StepFrames(1);
    ASSERT_FLOAT_EQ(c.read(rect), 100) << c.name;

    // 51 units in 60 frames is less than one a frame on average, so unrounded sizes would be
    // fractional and fail the check below.
    platform::Tween tween = c.start(rect, 151, 1);
    EXPECT_EQ(tween.target(), rect) << c.name;
    std::vector<float> seen;
    for (int frame = 0; frame < 70; ++frame) {
      StepFrames(1);
      seen.push_back(c.read(rect));
    }
    for (float size : seen) EXPECT_EQ(size, std::round(size)) << c.name;
    EXPECT_FLOAT_EQ(seen.back(), 151) << c.name;
    // The very first frame must already show growth, which with whole sizes means at least 101.
    EXPECT_GT(seen.front(), 100) << c.name;
    // A finished tween tests false, so its handle can be used to ask whether it still runs.
    EXPECT_FALSE(tween) << c.name;
  }
}

TEST_F(SizeTweenTest, KillingTheRectsTweensStopsDOWidth) {
  RectTransform* rect = MakeRect("rect", nullptr, {100, 40});
  KovaUIUtil::DOWidth(rect, 300, 1);
  StepFrames(10);
  const float width = rect->rect().width;
  // The tween is found by the rect itself, and the width read just before must then stay exactly
  // the same.
  EXPECT_EQ(Tweens::KillByTarget(rect), 1);
  StepFrames(60);
  EXPECT_EQ(rect->rect().width, width);
}

TEST_F(SizeTweenTest, ANullRectRaisesNamingTheTarget) {
  struct Case {
    const char* name;
    platform::Tween (*tween)(RectTransform*, float, float);
  };
  const Case cases[] = {{"DOWidth", &KovaUIUtil::DOWidth}, {"DOHeight", &KovaUIUtil::DOHeight}};
  for (const Case& c : cases) {
    // Caught by hand because the parameter name is checked too; reaching the line after the call
    // means that nothing was raised.
    try {
      c.tween(nullptr, 10, 1);
      ADD_FAILURE() << c.name << " took a null rect";
    } catch (const platform::ArgumentNullException& e) {
      EXPECT_EQ(e.ParamName(), "target") << c.name;
    }
  }
  // The null is refused before a tween starts, so nothing is left running without a target.
  EXPECT_EQ(Tweens::RunningCount(), 0);
}

}  // namespace
}  // namespace kova
