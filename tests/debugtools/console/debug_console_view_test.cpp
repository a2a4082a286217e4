// The console window on the sample's template: building, opening on the store, live messages,
// search, Clear.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "debugtools/console/console_texts.h"
#include "tests/debugtools/console/console_window_fixture.h"

namespace kova::testing {
namespace {

using platform::LogType;

class DebugConsoleViewTest : public ConsoleWindowFixture {};

TEST_F(DebugConsoleViewTest, ShowBuildsTheConsoleOnceUnderUIRootWithItsWindowPartClosed) {
  Window().Show();
  Window().Show();  // while the template is on its way
  // The template loads over several frames, so nothing is built yet when Show returns.
  ASSERT_TRUE(StepUntil([this] { return Window().HasInit(); }));
  StepFrames(2);
  platform::GameObject* built = Window().debugConsole();
  EXPECT_EQ(built->transform()->parent(), uiRoot_->transform());
  // One child means that the second Show, made during loading, did not start another console.
  EXPECT_EQ(uiRoot_->transform()->childCount(), 1);
  EXPECT_FALSE(Window().IsShow());
  EXPECT_FALSE(Object("View")->activeSelf());
  EXPECT_FALSE(Object("FilterView")->activeSelf());
  EXPECT_FALSE(Object("CodeView")->activeSelf());
  EXPECT_TRUE(Button("Btn_Enter")->gameObject()->activeInHierarchy());
  EXPECT_FALSE(Button("Btn_Enter")->redTip->gameObject()->activeSelf());
  EXPECT_FALSE(Button("Btn_FlexDown")->gameObject()->activeSelf());
  EXPECT_EQ(Part<CSprite>("Img_WatchState", "CSprite")->color(), (platform::Color{1, 0, 0, 1}));
}

TEST_F(DebugConsoleViewTest, OpeningShowsTheStoreAtTheBottomAndNewMessagesJoinLive) {
  Console().InitDebugConsole();
  LogWarnings(3);
  OpenWindow();
  CList* list = List("List_Msg");
  // These messages were logged before the window existed, so the list is filled from the store.
  // The time prefix has no leading zeros.
  EXPECT_EQ(Rows(*list), (std::vector<std::string>{"9:5:7 m0", "9:5:7 m1", "9:5:7 m2"}));
  EXPECT_EQ(Drawn(*list), Rows(*list));
  EXPECT_EQ(Object("View")->transform()->localPosition(), (platform::Vector3{-120, 0, 0}));

  Console().HandleLog("fourth", "", LogType::Warning);
  EXPECT_EQ(list->DataCount(), 4);
  // The data counts the new row at once, but the drawn rows are read only after some frames have
  // passed.
  StepFrames(3);
  EXPECT_EQ(Drawn(*list).back(), "9:5:7 fourth");

  // A store longer than the list: opened at its bottom; with auto-scroll a new row is scrolled to.
  Click(Button("Btn_Enter"));
  // Logged while the window is closed. Reopening has to pick them up from the store: 4 + 40 = 44.
  LogWarnings(40, "more");
  Click(Button("Btn_Enter"));
  EXPECT_EQ(list->DataCount(), 44);
  EXPECT_TRUE(list->IsBottom());
  // Moved away from the bottom, so that IsBottom can become true again only if the new message
  // scrolls the list.
  list->ScrollToTop(false);
  StepFrames(1);
  Console().HandleLog("last", "", LogType::Warning);
  EXPECT_TRUE(StepUntil([list] { return list->IsBottom(); }));
  StepFrames(2);
  EXPECT_EQ(Drawn(*list).back(), "9:5:7 last");
}

TEST_F(DebugConsoleViewTest, SearchIgnoresCaseAcrossScriptsAndAppliesToLiveMessages) {
  Console().InitDebugConsole();
  for (const char* text : {"Alpha Login ok", "beta LOGIN failed", "ΩMEGA Σtart", "gamma", "Ärger über Öl"})
    Console().HandleLog(text, "", LogType::Warning);
  OpenWindow();
  CTextInput* search = Input("Input_Search");
  // The cases run one after another on the same window, and each must search the whole store and
  // not the previous result: "9:5:7 G" finds a row straight after a search that left none.
  const struct {
    const char* search;
    std::vector<std::string> rows;
  } cases[] = {
      {"login", {"9:5:7 Alpha Login ok", "9:5:7 beta LOGIN failed"}},
      {"LOGIN", {"9:5:7 Alpha Login ok", "9:5:7 beta LOGIN failed"}},
      {"ωmega σ", {"9:5:7 ΩMEGA Σtart"}},
      {"ÄRGER ÜBER", {"9:5:7 Ärger über Öl"}},
      {"öl", {"9:5:7 Ärger über Öl"}},
      {"none of them", {}},
      // The stored text holds its time prefix, and the search looks at the stored text.
      {"9:5:7 G", {"9:5:7 gamma"}},
      {"", {"9:5:7 Alpha Login ok", "9:5:7 beta LOGIN failed", "9:5:7 ΩMEGA Σtart", "9:5:7 gamma",
            "9:5:7 Ärger über Öl"}},
  };
  for (const auto& c : cases) {
    // Changing the text is enough to filter the list; no button is pressed.
    search->SetText(c.search);
    EXPECT_EQ(Rows(*List("List_Msg")), c.rows) << c.search;
  }
  search->SetText("Login");
  Console().HandleLog("another login", "", LogType::Warning);
  Console().HandleLog("unrelated", "", LogType::Warning);
  EXPECT_EQ(Rows(*List("List_Msg")).back(), "9:5:7 another login");
  // Alpha, beta and "another login" match. The search limits the list and not the store, which
  // takes both new messages: 5 + 2 = 7.
  EXPECT_EQ(List("List_Msg")->DataCount(), 3);
  EXPECT_EQ(Stored().size(), 7u);
}

TEST_F(DebugConsoleViewTest, ClearEmptiesTheListTheTraceAndTheStoreAndLaterMessagesStillShow) {
  Console().InitDebugConsole();
  LogWarnings(3);
  OpenWindow();
  Window().SetTraceData("a trace");
  Click(Button("Btn_Clear"));
  EXPECT_EQ(List("List_Msg")->DataCount(), 0);
  EXPECT_EQ(Part<CLabel>("Txt_TraceMsg", "CLabel")->text(), "");
  EXPECT_TRUE(Stored().empty());
  StepFrames(2);
  // Checked apart from the data, since rows already drawn have to disappear from the screen too.
  EXPECT_TRUE(Drawn(*List("List_Msg")).empty());
  Console().HandleLog("after", "", LogType::Warning);
  EXPECT_EQ(Rows(*List("List_Msg")), (std::vector<std::string>{"9:5:7 after"}));
  EXPECT_EQ(Stored().size(), 1u);
}

TEST_F(DebugConsoleViewTest, ATemplateWithoutOneOfItsPartsBuildsNoConsole) {
  platform::testing::TempFolder source;
  platform::testing::TempFolder broken;
  const std::filesystem::path folder = source.Path() / kTemplateFolder;
  std::filesystem::create_directories(folder);
  std::ifstream in(std::filesystem::path("sample/bundles") / kTemplateFolder / "DebugConsole.template.json");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The quotes make this match the exact name and nothing longer. With them it is 11 characters,
  // the length replaced below.
  const std::size_t at = text.find("\"Btn_Clear\"");
  // If the sample template no longer had this name, an intact copy would be packed, so the test
  // stops here.
  ASSERT_NE(at, std::string::npos);
  text.replace(at, 11, "\"Btn_Clean\"");
  // The temporary stream closes at the end of this statement, so the file is complete before Pack
  // reads it.
  std::ofstream(folder / "DebugConsole.template.json", std::ios::binary) << text;
  platform::BundlePacker::Pack(source.Path(), broken.Path());
  SystemConfig::SetResPathPackIn(broken.Path().string());

  Window().Show();
  // The checks below count only after the fault is logged; before that, HasInit is false simply
  // because loading has not finished.
  ASSERT_TRUE(StepUntil([this] { return ConsoleHas("Btn_Clear"); })) << "the fault names the missing part";
  StepFrames(2);
  EXPECT_FALSE(Window().HasInit());
  EXPECT_EQ(uiRoot_->transform()->childCount(), 0);
}

}  // namespace
}  // namespace kova::testing
