// The tween configuration through a real script client: the export's layout and the file's
// text, no file without behaviours, the import's time scale, chains, empty slots, same-named
// objects and its errors.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/modules/tween/tween_fixture.h"

namespace kova::testing {
namespace {

// The scripts' side: the sample game's configuration store, serialiser and curve maker.
std::string SampleScript(const char* name) {
  // The path is relative, so the tests must run from the folder that holds sample. A file that
  // can't be opened yields an empty string here, not an error.
  std::ifstream in(std::filesystem::path("sample/bundles/lua") / name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Starts a script client with the sample's configuration scripts and puts a TweenGenerate on the
// root. The tests build behaviours under that root, export them with GenerateToLua and inspect the
// Lua table or the written file, or import them again with LoadFromLua.
class TweenConfig : public TweenFixture {
 protected:
  void SetUp() override {
    TweenFixture::SetUp();
    // The three scripts and an empty Main.main become one chunk, which must be written before
    // Start. The leading newline keeps the added code apart from the last line of TweenUtil.lua.
    WriteScript("Main", SampleScript("ConfigMgr.lua") + SampleScript("TableUtil.lua") + SampleScript("TweenUtil.lua") +
                            "\nMain = {} function Main.main() end");
    Start();
    generator_ = root_->AddComponent<TweenGenerate>();
    generator_->generateName = "Panel";
  }
  std::filesystem::path File() const { return scripts_.Path() / "Config" / "Data" / "CfgTween.lua"; }
  std::string FileText() const {
    std::ifstream in(File(), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  TweenBehaviour* Behaviour(platform::GameObject* object, std::vector<TweenNode> nodes, bool callPlay = false) {
    auto* b = object->AddComponent<TweenBehaviour>();
    b->TweenNodes = std::move(nodes);
    b->IsCallPlay = callPlay;
    return b;
  }

  TweenGenerate* generator_ = nullptr;
};

TEST_F(TweenConfig, ExportWritesTheLayoutAndTheFileAroundTheSerialisedConfiguration) {
  generator_->timeScale = 2;
  auto* callable = Behaviour(Ui("Glow"), {Step(TweenFunc::DoColor, 0, 1)}, true);
  // Times are exported already multiplied by the scale of 2: the time 0.5 becomes 1 and the delay
  // 0.25 becomes 0.5.
  TweenNode curve = Step(TweenFunc::DoScale, 2, 0.5f, 0.25f);
  curve.NodeName = "pop \"quoted\"";
  curve.UseCurveEase = true;
  curve.EaseCurve = platform::AnimationCurve({{0, 0, 0, 1}, {1, 1, 1, 0}});
  curve.CompleteBehaviours = {callable};
  Behaviour(root_, {curve, Step(TweenFunc::DoFade, 0.5f, 1)});
  generator_->GenerateToLua();

  // The generator's own object is filed under the key transform and a child under its name. The
  // steps are the array part of that table, beside isCallPlay.
  const std::string step = "CfgTween.Panel.defalut.transform[1]";
  EXPECT_EQ(Eval("CfgTween == nil"), "true");  // the store's own table, not a global
  Run("CfgTween = ConfigMgr.getConfig('CfgTween')");
  EXPECT_EQ(Eval("CfgTween.Panel.defalut.transform.isCallPlay"), "false");
  EXPECT_EQ(Eval(step + ".nodeName"), "pop \"quoted\"");
  EXPECT_EQ(Eval(step + ".time"), "1");
  EXPECT_EQ(Eval(step + ".delay"), "0.5");
  EXPECT_EQ(Eval("table.concat(" + step + ".curveFrames, ',')"), "0,0,0,1,1,1,1,0");
  EXPECT_EQ(Eval(step + ".args.y"), "2");
  EXPECT_EQ(Eval(step + ".completeBehaviours[1]"), "Glow");
  // The shape of args follows the kind: a table with named components for a scale, a bare number
  // for a fade. Curve frames and completion names are left out when the step has none.
  EXPECT_EQ(Eval("CfgTween.Panel.defalut.transform[2].args"), "0.5");
  EXPECT_EQ(Eval("CfgTween.Panel.defalut.transform[2].curveFrames"), "nil");
  EXPECT_EQ(Eval("CfgTween.Panel.defalut.transform[2].completeBehaviours"), "nil");
  EXPECT_EQ(Eval("CfgTween.Panel.defalut.Glow.isCallPlay"), "true");
  // Step fills in Fval and Vec3 but no colour, so this alpha is the holder's own default.
  EXPECT_EQ(Eval("CfgTween.Panel.defalut.Glow[1].args.a"), "1");

  const std::string text = FileText();
  const std::string prefix = "ConfigMgr.initConfig(\"CfgTween\",";
  ASSERT_EQ(prefix.size(), 32u);
  EXPECT_EQ(text, prefix + Eval("table.tostring2(CfgTween, '', true)") + ");");
  EXPECT_TRUE(ConsoleHas(scripts_.Path().string()));
  // The file is a script that hands the same configuration back.
  Run("ConfigMgr.initConfig = function(name, t) loaded = t end");
  // initConfig is now a stub that keeps its table in loaded, so running the text shows what it
  // holds without going through the store.
  Run(text);
  EXPECT_EQ(Eval("loaded.Panel.defalut.transform[1].nodeName"), "pop \"quoted\"");
}

TEST_F(TweenConfig, ACraftedObjectNameStaysAKeyInTheWrittenScript) {
  // Written unescaped, this name would close its string and bracket early and add an injected
  // entry to the table.
  const std::string crafted = "x\"] = 1, injected = true, [\"y\n]]";
  Behaviour(Ui(crafted), {Step(TweenFunc::DoMoveX, 1, 1)});
  generator_->GenerateToLua();
  Run("ConfigMgr.initConfig = function(name, t) loaded = t end");
  Run(FileText());
  EXPECT_EQ(Eval("injected"), "nil");
  EXPECT_EQ(Eval("loaded.Panel.defalut.injected"), "nil");
  // Counting the keys also catches a name split into several entries: exactly one must remain, and
  // it must equal the whole name, newline included.
  Run("count = 0 for k in pairs(loaded.Panel.defalut) do count = count + 1 found = k end");
  EXPECT_EQ(Eval("count"), "1");
  EXPECT_EQ(Global("found"), crafted);
}

TEST_F(TweenConfig, ExportOfASubtreeWithoutBehavioursWritesNoFile) {
  Ui("Empty");
  generator_->GenerateToLua();
  EXPECT_FALSE(std::filesystem::exists(File()));
}

TEST_F(TweenConfig, ImportRebuildsStepsUnderTheScaleKeepingOnlyChainsToCallableBehaviours) {
  generator_->timeScale = 2;
  platform::GameObject* glow = Ui("Glow");
  platform::GameObject* plain = Ui("Plain");
  auto* callable = Behaviour(glow, {Step(TweenFunc::DoMoveY, 1, 1)}, true);
  auto* notCallable = Behaviour(plain, {Step(TweenFunc::DoMoveY, 1, 1)});
  TweenNode chained = Step(TweenFunc::DoAnchorPos, 3, 0.5f, 1);
  chained.NodeName = "slide";
  chained.LoopTimes = -1;
  chained.LoopType = 1;
  chained.EaseType = 27;
  // The behaviour that can't be called comes first, so the one match has to move up from the
  // second name to the first slot.
  chained.CompleteBehaviours = {notCallable, callable};
  chained.UseCurveEase = true;
  chained.EaseCurve = platform::AnimationCurve::Linear(0, 0, 1, 1);
  Behaviour(root_, {chained});
  generator_->GenerateToLua();

  generator_->LoadFromLua();
  StepFrames(1);  // the replaced behaviours go at the end of the frame
  // The export folded the scale into the times: 0.5 x 2 = 1 and 1 x 2 = 2. Import therefore resets
  // the scale to 1, or playing the rebuilt steps would apply it a second time.
  EXPECT_EQ(generator_->timeScale, 1);
  auto* rebuilt = root_->GetComponent<TweenBehaviour>();
  ASSERT_EQ(rebuilt->TweenNodes.size(), 1u);
  const TweenNode& node = rebuilt->TweenNodes[0];
  EXPECT_EQ(node.NodeName, "slide");
  EXPECT_EQ(node.Time, 1);
  EXPECT_EQ(node.Delay, 2);
  EXPECT_EQ(node.LoopTimes, -1);
  EXPECT_EQ(node.LoopType, 1);
  EXPECT_EQ(node.EaseType, 27);
  EXPECT_EQ(node.Args.Vec3, (platform::Vector3{3, 3, 3}));
  EXPECT_EQ(node.EaseCurve.keys(), platform::AnimationCurve::Linear(0, 0, 1, 1).keys());
  // Two names: "Plain" is no callable behaviour, so the one match fills the first slot and
  // the second stays empty at the end.
  ASSERT_EQ(node.CompleteBehaviours.size(), 2u);
  // Import replaced the behaviour on Glow, so it is fetched anew; the pointer in callable belongs
  // to the old component.
  EXPECT_EQ(node.CompleteBehaviours[0].Get(), glow->GetComponent<TweenBehaviour>());
  EXPECT_FALSE(node.CompleteBehaviours[1]);
}

TEST_F(TweenConfig, SameNamedObjectsShareOneEntryAndANameMatchingTwiceFillsNoMoreThanItsSlots) {
  platform::GameObject* a = Ui("Twin");
  platform::GameObject* b = Ui("Twin");
  Behaviour(a, {Step(TweenFunc::DoMoveX, 1, 1)}, true);
  Behaviour(b, {Step(TweenFunc::DoMoveX, 2, 1), Step(TweenFunc::DoMoveY, 2, 1)}, true);
  TweenNode chained = Step(TweenFunc::DoMoveX, 1, 1);
  chained.CompleteBehaviours = {a->GetComponent<TweenBehaviour>()};
  Behaviour(root_, {chained});
  generator_->GenerateToLua();  // the later twin's steps win
  generator_->LoadFromLua();
  StepFrames(1);
  // The first twin was exported with one step and now has two, read from the entry both share.
  for (platform::GameObject* twin : {a, b}) EXPECT_EQ(twin->GetComponent<TweenBehaviour>()->TweenNodes.size(), 2u);
  const auto& slots = root_->GetComponent<TweenBehaviour>()->TweenNodes[0].CompleteBehaviours;
  ASSERT_EQ(slots.size(), 1u);  // both twins match the one name; the second is dropped
  EXPECT_EQ(slots[0].Get(), a->GetComponent<TweenBehaviour>());
}

TEST_F(TweenConfig, ImportWithoutTheSetChangesNothingAndAMistypedValueStopsWithAnError) {
  Behaviour(root_, {Step(TweenFunc::DoMoveX, 1, 1)});
  generator_->TweenType = TweenType::TweenIn;
  generator_->LoadFromLua();  // no "tweenIn" set
  EXPECT_EQ(root_->GetComponents<TweenBehaviour>().size(), 1u);

  generator_->TweenType = TweenType::TweenDefault;
  // The assignment goes through ConfigMgr.configs.CfgTween, so that table has to exist by now,
  // although this test exports nothing. The two steps are alike except that the second gives
  // isInitArgs as a string where a boolean belongs, so reading gets through the first and fails on
  // the second.
  Run("ConfigMgr.configs.CfgTween.Panel = {defalut = {transform = {isCallPlay = false, "
      "{tweenFunc = 9, loopTimes = 0, loopType = 0, easeType = 1, useCurveEase = false, time = 1, delay = 0, "
      "isInitArgs = true, args = 1, initArgs = 0}, "
      "{tweenFunc = 9, loopTimes = 0, loopType = 0, easeType = 1, useCurveEase = false, time = 1, delay = 0, "
      "isInitArgs = 'yes', args = 1, initArgs = 0}}}}");
  EXPECT_THROW(generator_->LoadFromLua(), platform::FormatException);
  StepFrames(1);
  auto* rebuilt = root_->GetComponent<TweenBehaviour>();
  EXPECT_EQ(rebuilt->TweenNodes.size(), 1u);  // the steps read before the bad one
}

}  // namespace
}  // namespace kova::testing
