// The settings reader on real settings texts: defaults of absent members, document order,
// the index and member errors, layouts into maps and script tables, the tree as a script table,
// and the trigger readers.
#include <gtest/gtest.h>

#include <memory>

#include "modules/model2d/model_setting_json.h"
#include "platform/console.h"
#include "platform/core/main_thread_queue.h"
#include "platform/lua.h"

namespace kova {
namespace {

// Feeds settings texts to the reader and checks three kinds of answer: a value, a default for what
// is absent, or an exception. This text is the full example, while short inline ones cover missing
// members. The reader keeps the parsed tree and looks members up on each call, so a getter's
// outcome depends on whether the group, the index or the member is missing. The trigger list holds
// two entries for the same id and action type, so that the order of the search shows.
const char* kHero = R"({
  "name": "hero01", "model": "hero01.model.json", "physics": "hero01.physics.json",
  "textures": ["tex_0.png", "tex_1.png"],
  "hit_areas": [{"id": "D_HEAD", "name": "head"}, {"id": "D_BODY", "name": "body"}],
  "motions": {"tap_body": [{"file": "tap.mtn", "fade_in": 500, "sound": "tap.ogg"}],
              "idle": [{"file": "idle_0.mtn"}, {"file": "idle_1.mtn", "fade_out": 300}]},
  "layout": {"center_x": 0, "width": 2.5},
  "init_param": [{"id": "PARAM_ANGLE_X", "val": 12.5}],
  "init_parts_visible": [{"id": "PARTS_ARM", "val": 1}],
  "expressions": [{"name": "smile", "file": "smile.exp.json"}],
  "trigger": [{"id": "D_HEAD", "actionType": "tap", "action": "nod", "extra": 7},
              {"id": "D_HEAD", "actionType": "tap", "action": "shake"},
              {"id": "", "actionType": "tap", "action": "nobody"}]
})";

TEST(ModelSettingJson, GettersAnswerFromTheTreeWithTheirDefaults) {
  const ModelSettingJson hero(kHero);
  EXPECT_EQ(hero.GetModelName(), "hero01");
  EXPECT_EQ(hero.GetPoseFile(), std::nullopt);
  EXPECT_EQ(hero.GetTextureFiles(), (std::vector<std::string>{"tex_0.png", "tex_1.png"}));
  EXPECT_EQ(hero.GetHitAreaID(1), "D_BODY");
  // Sorted names would put "idle" first, so this fails if the tree ever loses the order of its
  // members.
  EXPECT_EQ(hero.GetMotionGroupNames(), (std::vector<std::string>{"tap_body", "idle"})) << "document order";
  EXPECT_EQ(hero.GetMotionNum("idle"), 2);
  EXPECT_EQ(hero.GetMotionFile("idle", 1), "idle_1.mtn");
  EXPECT_EQ(hero.GetMotionFadeIn("tap_body", 0), 500);
  // The file gives no fade-in here, so 1000 is the reader's default. ExistMotionFadeIn is the way
  // to tell such a default from a written value.
  EXPECT_EQ(hero.GetMotionFadeIn("idle", 0), 1000);
  EXPECT_EQ(hero.GetMotionFadeOut("idle", 1), 300);
  EXPECT_EQ(hero.GetMotionSound("tap_body", 0), "tap.ogg");
  EXPECT_EQ(hero.GetMotionSound("idle", 0), std::nullopt);
  EXPECT_TRUE(hero.ExistMotionSound("tap_body", 0));
  EXPECT_FALSE(hero.ExistMotionFadeIn("idle", 1));
  EXPECT_FLOAT_EQ(hero.GetInitParamValue(0), 12.5f);
  EXPECT_EQ(hero.GetInitPartsVisibleID(0), "PARTS_ARM");
  EXPECT_EQ(hero.GetExpressionNames(), (std::vector<std::string>{"smile"}));

  struct Case {
    const char* name;
    const char* text;
  };
  // A missing "motions" and an empty one must answer alike. Absent group names come back as no
  // value at all, absent textures as an empty list.
  for (const Case& c : {Case{"no motions", R"({"name": "a"})"}, Case{"empty motions", R"({"motions": {}})"}}) {
    SCOPED_TRACE(c.name);
    const ModelSettingJson bare(c.text);
    EXPECT_EQ(bare.GetMotionNum("idle"), 0);
    EXPECT_EQ(bare.GetMotionFile("idle", 0), std::nullopt);
    EXPECT_EQ(bare.GetMotionGroupNames(), std::nullopt);
    EXPECT_FALSE(bare.ExistMotion("idle"));
    EXPECT_EQ(bare.GetTextureNum(), 0);
    EXPECT_TRUE(bare.GetTextureFiles().empty());
  }
}

TEST(ModelSettingJson, ElementsPastTheirArrayAndMissingMembersFail) {
  const ModelSettingJson hero(kHero);
  // Two textures make 0 and 1 the valid indices; 2 is the first one past the end.
  EXPECT_THROW(hero.GetTextureFile(2), platform::IndexOutOfRangeException);
  EXPECT_THROW(hero.GetHitAreaName(-1), platform::IndexOutOfRangeException);
  // The exception tells the cause: a known group with a bad index is out of range, while an
  // unknown group is a missing key. GetMotionNum, by contrast, answers 0 when there are no
  // motions.
  EXPECT_THROW(hero.GetMotionFadeIn("idle", 5), platform::IndexOutOfRangeException);
  EXPECT_THROW(hero.GetMotionFadeIn("walk", 0), platform::KeyNotFoundException);
  EXPECT_THROW(ModelSettingJson(R"({"name": "a"})").GetExpressionFile(0), platform::KeyNotFoundException);
  EXPECT_THROW(ModelSettingJson("{not json"), platform::FormatException);
}

TEST(ModelSettingJson, LayoutsAddTheirKeysAndRefuseOnesAlreadyThere) {
  const ModelSettingJson hero(kHero);
  std::map<std::string, float> layout{{"other", 1}};
  EXPECT_TRUE(hero.GetLayout(layout));
  EXPECT_EQ(layout, (std::map<std::string, float>{{"other", 1}, {"center_x", 0}, {"width", 2.5f}}));
  // The first call has already put "center_x" into the map, so repeating it meets its own key.
  // Callers need a map without the layout's keys.
  EXPECT_THROW(hero.GetLayout(layout), platform::ArgumentException);
  std::map<std::string, float> none;
  EXPECT_FALSE(ModelSettingJson("{}").GetLayout(none));
}

TEST(ModelSettingJson, TriggersGiveTheFirstMatchAndWarnOrFailWithoutTheList) {
  const ModelSettingJson hero(kHero);
  EXPECT_EQ(hero.GetHitActionByName("head", "tap"), "nod") << "the first of two entries wins";
  EXPECT_EQ(hero.GetHitActionByName("head", "drag"), "");
  EXPECT_EQ(hero.GetHitActionByName("tail", "tap"), "nobody") << "an unknown name compares against the empty id";
  // The member is the number 7 in the file and comes back as text.
  EXPECT_EQ(hero.GetTriggerVal("D_HEAD", "extra"), "7");
  // No entry for the id gives an empty answer, but a matching entry that lacks the member, as on
  // the next line, throws.
  EXPECT_EQ(hero.GetTriggerVal("D_BODY", "extra"), "");
  EXPECT_THROW(hero.GetTriggerVal("D_HEAD", "missing"), platform::KeyNotFoundException);

  const ModelSettingJson bare(R"({"hit_areas": [{"id": "D_HEAD", "name": "head"}]})");
  // Emptied so that the last console entry can only stem from the call below.
  platform::Console::ClearRecent();
  EXPECT_EQ(bare.GetHitActionByName("head", "tap"), "");
  ASSERT_FALSE(platform::Console::Recent().empty());
  EXPECT_EQ(platform::Console::Recent().back().type, platform::LogType::Warning);
  // Searching backwards from position 0 matches only at the start, which makes this a prefix test.
  EXPECT_EQ(platform::Console::Recent().back().text.rfind("GetHitActionByName triger was null:", 0), 0u);
  // Without a trigger list the two readers differ: the one above warns and answers empty, this one
  // throws.
  EXPECT_THROW(bare.GetTriggerVal("D_HEAD", "action"), platform::KeyNotFoundException);
}

TEST(ModelSettingJson, TheTreeBecomesAScriptTableWithBooleanElementsAsText) {
  platform::MainThreadQueue::MarkMainThread();
  platform::LuaState state;
  platform::BindLua(state.L());
  state.DoString("t = {layout = {}}");
  // Covers the element rule at each depth. Array positions shift from 0 to 1, and null stores
  // nothing but keeps its place, so the object after it is still element 5. Booleans turn into
  // text only as direct elements of an array, also of a nested one; inside an object they stay
  // booleans.
  const ModelSettingJson settings(
      R"({"flag": true, "list": [true, 1, "a", null, {"k": false}, [false]], "obj": {"n": 2, "z": null}, "none": null})");
  settings.LuaSetJson(*state.FindTable("t"));
  state.DoString(R"(
    assert(t.flag == true, "a boolean member stays a boolean")
    assert(t.list[1] == "True" and t.list[2] == 1 and t.list[3] == "a", "element rule")
    assert(t.list[4] == nil and t.list[5].k == false and t.list[6][1] == "False", "nested")
    assert(t.list["1"] == nil, "no text keys")
    assert(t.obj.n == 2 and t.obj.z == nil and t.none == nil, "null stores nothing")
  )");
  const ModelSettingJson hero(kHero);
  // A script table follows the same rule as the map: a key already there is refused and not
  // overwritten.
  state.DoString("layout = {center_x = 9}");
  EXPECT_THROW(hero.GetLayout(*state.FindTable("layout")), platform::ArgumentException);
}

}  // namespace
}  // namespace kova
