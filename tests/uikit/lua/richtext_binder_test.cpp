// A chat line from a script: mark-up built with HtmlUtil, shown in a CRichLabel, and clicks on
// its link and its image reaching the script's handlers through the event system.
#include "uikit/lua/richtext_binder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/uikit/richtext/rich_label_fixture.h"
#include "uikit/lua/control_binder.h"
#include "uikit/lua/widget_binder.h"
#include "uikit/richtext/html_util.h"

namespace kova {
namespace {

class RichTextBinderTest : public testing::RichLabelFixture {
 protected:
  void SetUp() override {
    RichLabelFixture::SetUp();
    BindWidgets(L());
    BindControls(L());
    BindRichText(L());
    Run("function __give(o) chat = o end");
    state().FindFunction("__give")->Call(label);
  }
  void TearDown() override {
    Run("chat = nil; collectgarbage()");
    RichLabelFixture::TearDown();
  }
  // Screen point of a point in the label's local space.
  static platform::Vector2 Screen(float x, float y) { return {667 + x, 375 + y}; }
};

TEST_F(RichTextBinderTest, AChatLineBuiltByTheScriptReceivesLinkAndImageClicks) {
  Run(R"(
    clicks = {}
    local line = HtmlUtil.Img("A.x", 1, 20, "gift:3") .. "ab"
        .. HtmlUtil.Link("Ann", "player:7") .. HtmlUtil.ReplaceEmo(" &1;", 1, 20)
    chat.HtmlText = line
    chat:AddLink(function(target) clicks[#clicks + 1] = "link:" .. target end)
    chat:AddImageClick(function(value) clicks[#clicks + 1] = "image:" .. value end)
  )");
  EXPECT_EQ(Eval<std::string>("chat.text"),
            std::string(HtmlUtil::BLANK) + "ab<color=#00ff00ff>[Ann]</color> " + HtmlUtil::BLANK);
  StepFrames(2);
  // The image sits on its 20-unit placeholder at the line's start: x -100 to -80, from y 26.
  Click(0, Screen(-90, 36));
  // The link "[Ann]" starts after the blank and "ab": x -60 to -10 on the first line.
  Click(0, Screen(-35, 40));
  Click(0, Screen(20, 40));  // plain text: nothing
  EXPECT_EQ(Eval<std::string>("table.concat(clicks, ' ')"), "image:gift:3 link:player:7");
}

TEST_F(RichTextBinderTest, AScriptReplacesAPatternAndNilMarkUpClearsTheLabel) {
  Run(R"(
    saved = HtmlUtil.allReg
    HtmlUtil.allReg = Regex.New("<a href=([^>]+)>(.*?)</a>", RegexOptions.Singleline)
  )");
  // Only groups 1 and 2 now: the script's pattern reads every match as an image (groups 1 to 4),
  // whose size group is missing, so the tag stays plain text.
  Run("chat.HtmlText = '<a href=x>y</a>'");
  EXPECT_EQ(Eval<std::string>("chat.text"), "<a href=x>y</a>");
  Run("HtmlUtil.allReg = saved");
  Run("chat.HtmlText = '<a href=x>y</a>' .. HtmlUtil.Bold('z')");
  EXPECT_EQ(Eval<std::string>("chat.text"), "y<b>z</b>");
  EXPECT_TRUE(Eval<bool>("HtmlUtil.allReg.Pattern == saved.Pattern"));
  Run("chat.HtmlText = nil");
  EXPECT_EQ(Eval<std::string>("chat.text"), "");
  EXPECT_EQ(Eval<std::string>("HtmlUtil.Size('a', 3) .. HtmlUtil.Size('a', '3')"), "<size=3>a</size><size=3>a</size>");
  Run("c = HtmlUtil.StringToColor('#ff000080')");
  EXPECT_FLOAT_EQ(Eval<float>("c.a"), 128 / 255.0f);
  EXPECT_NE(ErrorOf("HtmlUtil.StringToColor('red')"), "");
}

TEST_F(RichTextBinderTest, DestroyingTheLabelLetsGoOfBothScriptHandlers) {
  Run(R"(
    handlers = setmetatable({}, {__mode = "v"})
    local onLink = function() end
    local onImage = function() end
    handlers[1], handlers[2] = onLink, onImage
    chat:AddLink(onLink)
    chat:AddImageClick(onImage)
  )");
  platform::Object::DestroyImmediate(label->gameObject());
  Run("collectgarbage(); collectgarbage()");
  EXPECT_EQ(Eval<int>("(handlers[1] and 1 or 0) + (handlers[2] and 1 or 0)"), 0);
  EXPECT_NE(std::find(host().disposed.begin(), host().disposed.end(), label), host().disposed.end());
}

}  // namespace
}  // namespace kova
