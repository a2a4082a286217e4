// Tween components authored in a template: steps, value holders, curves and completion lists
// written inline, and a button whose click calls the generator by name.
#include <gtest/gtest.h>

#include "tests/modules/tween/tween_fixture.h"

namespace kova::testing {
namespace {

// Checks that tween components can be authored as template text and then work as if built in code.
// The screen below is parsed and instantiated, and a click on Play reaches the generator on the
// root through a method name, which starts Panel's step; its completion starts Badge. References
// are paths that begin with the template's root name, so renaming an object here means changing
// the $ref entries and the Find calls too. A second test feeds the parser malformed steps.
constexpr const char* kScreen = R"json({
  "name": "Screen",
  "transform": {"type": "RectTransform"},
  "components": [{"type": "Assets.Script.TweenGenerate", "fields": {"TweenType": 1, "timeScale": 2}}],
  "children": [
    {"name": "Play", "transform": {"type": "RectTransform"},
     "components": [{"type": "Button"},
                    {"type": "ClickCalls", "fields": {"calls": [
                      {"target": {"$ref": "Screen"}, "component": "Assets.Script.TweenGenerate", "method": "PlayAllTween"},
                      {"target": {"$ref": "Screen"}, "component": "Assets.Script.TweenGenerate", "method": "NoSuchMethod"}]}}]},
    {"name": "Panel", "transform": {"type": "RectTransform"},
     "components": [{"type": "Assets.Script.TweenBehaviour", "fields": {"TweenNodes": [
       {"NodeName": "grow", "TweenFunc": 0, "Time": 0.5, "EaseType": 1, "IsInitArgs": true,
        "Args": {"Vec3": [2, 2, 1]}, "InitArgs": {"Vec3": [0.5, 0.5, 1]},
        "UseCurveEase": true, "EaseCurve": {"keys": [{"time": 0, "value": 0, "outTangent": 1}, {"time": 1, "value": 1, "inTangent": 1}]},
        "CompleteBehaviours": [{"$ref": "Screen/Badge"}]}]}}]},
    {"name": "Badge", "transform": {"type": "RectTransform"},
     "components": [{"type": "Assets.Script.TweenBehaviour", "fields": {"IsCallPlay": true, "TweenNodes": [
       {"TweenFunc": 9, "Time": 1, "Args": {"Fval": 40}, "IsInitArgs": false}]}}]}
  ]
})json";

class TweenTemplate : public TweenFixture {};

TEST_F(TweenTemplate, AClickCallsTheGeneratorByNameAndTheAuthoredChainRuns) {
  platform::Template* screenTemplate = platform::Template::Parse(kScreen, "Screen");
  // Placed under the fixture's root, so the screen is destroyed with it in TearDown.
  platform::GameObject* screen = platform::Instantiate(*screenTemplate, root_->transform());
  platform::Transform* panel = screen->transform()->Find("Panel");
  platform::Transform* badge = screen->transform()->Find("Badge");
  // This is a reference into the live component, not a copy, so the last check on it sees the
  // original's steps after the clone has been changed.
  const auto& nodes = panel->GetComponent<TweenBehaviour>()->TweenNodes;
  ASSERT_EQ(nodes.size(), 1u);
  EXPECT_EQ(nodes[0].NodeName, "grow");
  EXPECT_EQ(nodes[0].EaseCurve.length(), 2);
  EXPECT_EQ(nodes[0].EaseCurve.keys()[0].outTangent, 1);
  ASSERT_EQ(nodes[0].CompleteBehaviours.size(), 1u);
  // Panel refers to Badge although Badge is declared after it, so the reference can't be resolved
  // while reading straight down. It must lead to the Badge of this instance.
  EXPECT_EQ(nodes[0].CompleteBehaviours[0].Get(), badge->GetComponent<TweenBehaviour>());
  EXPECT_EQ(screen->GetComponent<TweenGenerate>()->TypeKey(), "tweenIn");

  // ClickCalls lists two calls on the generator, and the unknown method must not keep PlayAllTween
  // from running. Badge has IsCallPlay set, so it waits for Panel's step to complete.
  screen->transform()->Find("Play")->GetComponent<platform::Button>()->onClick().Invoke();
  EXPECT_EQ(panel->localScale(), (platform::Vector3{0.5f, 0.5f, 1}));  // the initial value
  EXPECT_TRUE(platform::Tweens::IsTweening(panel));
  EXPECT_FALSE(platform::Tweens::IsTweening(badge));
  EXPECT_TRUE(ConsoleHas("NoSuchMethod"));  // the bad call is named and passed over
  Frames(11);  // 0.5 x 2 s, then the completion starts the badge
  EXPECT_EQ(panel->localScale(), (platform::Vector3{2, 2, 1}));
  EXPECT_TRUE(platform::Tweens::IsTweening(badge));

  // A clone carries its own copy of the steps.
  platform::GameObject* clone = platform::Instantiate(*screen, root_->transform());
  clone->transform()->Find("Panel")->GetComponent<TweenBehaviour>()->TweenNodes[0].NodeName = "changed";
  EXPECT_EQ(nodes[0].NodeName, "grow");
  // The template is not part of the root's subtree, so it is destroyed here by hand.
  platform::Object::Destroy(screenTemplate);
}

// Two mistakes inside a step must each fail in Parse, before there is anything to instantiate: a
// misspelt field, Tim, and a field of the wrong kind, a single number where Vec3 takes a list.
TEST_F(TweenTemplate, ARecordFieldTheTypeLacksFailsTheTemplate) {
  const std::string bad = R"json({"name": "S", "components": [{"type": "Assets.Script.TweenBehaviour",
      "fields": {"TweenNodes": [{"Tim": 1}]}}]})json";
  EXPECT_THROW(platform::Template::Parse(bad, "Bad"), platform::FormatException);
  const std::string wrongKind = R"json({"name": "S", "components": [{"type": "Assets.Script.TweenBehaviour",
      "fields": {"TweenNodes": [{"Args": {"Vec3": 1}}]}}]})json";
  EXPECT_THROW(platform::Template::Parse(wrongKind, "Bad"), platform::FormatException);
}

}  // namespace
}  // namespace kova::testing
