// The console window's switches and panels on the sample's template: level toggles, the
// auto-scroll and Info-collection switches, the trace panel, the filter and code panels, row
// tints, Hide then Show, the server-time timer, and the store's checks that ask the window.
#include <gtest/gtest.h>

#include "debugtools/console/console_texts.h"
#include "tests/debugtools/console/console_window_fixture.h"

namespace kova::testing {
namespace {

using platform::LogType;
namespace texts = console::ConsoleTexts;

class DebugConsoleViewPanelsTest : public ConsoleWindowFixture {
 protected:
  // One message of each level the toggles sort: Info, Warning, Error, Except, and a script level.
  void LogEveryLevel() {
    // The order matters: the toggle test compares rows in it, and the colour test indexes its
    // expected label colours by it.
    Console().HandleLog("info", "", LogType::Log);
    Console().HandleLog("warn", "", LogType::Warning);
    Console().HandleLog("error", "", LogType::Error);
    Console().HandleLog("except", "", LogType::Exception);
    // None of the three toggles hides this one, so "lua" stays in each expected list.
    Console().GlogAttackLog("lua", "", LogLevel::Lua);
  }
  // The texts of a filter list's rows.
  static std::vector<std::string> Texts(const CList& list) {
    std::vector<std::string> texts;
    // Reads the list's data and not its drawn rows, so entries scrolled out of view are included.
    // Drawn gives what is on screen.
    for (const platform::Value& row : list.DataProvider()) texts.push_back(row.ToText());
    return texts;
  }
  CLabel* Trace() { return Part<CLabel>("Txt_TraceMsg", "CLabel"); }
};

TEST_F(DebugConsoleViewPanelsTest, LevelTogglesHideTheirLevelsScaleTheirButtonsAndStopLiveRows) {
  const struct {
    const char* button;
    std::vector<std::string> hidden;  // without the time prefix
  } cases[] = {{"Btn_Info", {"info"}}, {"Btn_Waring", {"warn"}}, {"Btn_Error", {"error", "except"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    Console().InitDebugConsole();
    LogEveryLevel();
    // A round may find the window unbuilt, built but closed, or still open from the round before,
    // and these two checks bring each case to open.
    if (!Window().HasInit()) OpenWindow();
    if (!Window().IsShow()) Click(Button("Btn_Enter"));
    CList* list = List("List_Msg");
    ASSERT_EQ(list->DataCount(), 5);
    Click(Button(c.button));
    EXPECT_EQ(Button(c.button)->transform()->localScale(), (platform::Vector3{0.9f, 0.9f, 1}));
    std::vector<std::string> expected;
    // Hiding drops rows without reordering the rest, so the expected list is the five texts in
    // logging order minus the hidden ones. Btn_Error sorts two levels and leaves info, warn and
    // lua.
    for (const char* text : {"info", "warn", "error", "except", "lua"}) {
      if (std::find(c.hidden.begin(), c.hidden.end(), text) == c.hidden.end()) expected.push_back(std::string("9:5:7 ") + text);
    }
    EXPECT_EQ(Rows(*list), expected);
    const std::size_t stored = Stored().size();
    LogEveryLevel();  // stored, and only the shown levels appended
    EXPECT_EQ(Stored().size(), stored + 5);
    // The list held expected.size() rows and gains as many again: 4 + 4 = 8 for Btn_Info, 3 + 3 =
    // 6 for Btn_Error.
    EXPECT_EQ(list->DataCount(), static_cast<int>(2 * expected.size()));
    Click(Button(c.button));
    EXPECT_EQ(Button(c.button)->transform()->localScale(), (platform::Vector3{1, 1, 1}));
    // Turning the level on again refills the list from the store, which brings in the rows
    // withheld while it was off: 5 + 5 = 10.
    EXPECT_EQ(list->DataCount(), 10);
    // The store has to be emptied here, or the next round would start from ten old messages and
    // fail its count of 5.
    Click(Button("Btn_Clear"));
  }
}

TEST_F(DebugConsoleViewPanelsTest, SwitchLabelsFollowTheirStateAndAutoScrollOffLeavesTheListWhereItIs) {
  Console().InitDebugConsole();
  // With only a few rows the list would be at its top whatever auto-scroll does, and the IsTop
  // check below would prove nothing.
  LogWarnings(40);
  OpenWindow();
  CButton* autoScroll = Button("Btn_AutoSroll");
  CButton* infoSwitch = Button("Btn_InfoSwitch");
  Click(autoScroll);
  EXPECT_EQ(autoScroll->Text(), texts::kAutoScrollOff);
  CList* list = List("List_Msg");
  list->ScrollToTop(false);
  StepFrames(1);
  Console().HandleLog("new", "", LogType::Warning);
  // Twenty frames give a scroll time to show itself. The row must have joined the data, 40 + 1 =
  // 41, while the view has not moved.
  StepFrames(20);
  EXPECT_EQ(list->DataCount(), 41);
  EXPECT_TRUE(list->IsTop());
  Click(autoScroll);
  EXPECT_EQ(autoScroll->Text(), texts::kAutoScrollOn);

  EXPECT_TRUE(Console().InfoTag());
  Click(infoSwitch);
  EXPECT_EQ(infoSwitch->Text(), texts::kInfoCollectOff);
  EXPECT_FALSE(Console().InfoTag());
  Console().HandleLog("plain line", "", LogType::Log);
  // Still 41, the 40 warnings and "new". This switch keeps the plain message out of the store,
  // unlike the Btn_Info toggle, which stores it and withholds just the row.
  EXPECT_EQ(Stored().size(), 41u);
  Click(infoSwitch);
  EXPECT_EQ(infoSwitch->Text(), texts::kInfoCollectOn);
  EXPECT_TRUE(Console().InfoTag());
}

TEST_F(DebugConsoleViewPanelsTest, ARowShowsItsTraceWhichResizesCopiesAndScrollsToItsTop) {
  Console().InitDebugConsole();
  Console().HandleLog("boom", "at frame 1\nat frame 2", LogType::Error);
  OpenWindow();
  CList* list = List("List_Msg");
  StepFrames(2);
  // front() on an empty container is undefined, so a list that has drawn nothing ends the test
  // here.
  ASSERT_FALSE(list->DrawingRenders().empty());
  Click(list->DrawingRenders().front()->Render());
  // Compared with the stored trace and not the literal above, so the check holds whatever the
  // store does to a trace on its way in.
  EXPECT_EQ(Trace()->text(), Stored()[0].trace);

  CCanvas* trace = Part<CCanvas>("Canvas_TraceBack", "CCanvas");
  // Moved away from the top first; otherwise IsTop would already be true before SetTraceData had
  // done anything.
  trace->SetVerticalNormalizedPosition(0);
  // Forty line breaks make the text taller than the canvas, so that there is a distance to scroll.
  Window().SetTraceData(std::string(40, '\n') + "long");
  // The scroll to the top is delayed, not immediate: 8 frames of 0.05 s make 0.4 s, well beyond
  // the delay.
  StepFrames(8, 0.05);  // past the 0.1 s
  EXPECT_TRUE(trace->IsTop());

  Click(Button("Btn_Copy"));
  EXPECT_EQ(platform::Clipboard::Text(), std::string(40, '\n') + "long");

  EXPECT_FLOAT_EQ(trace->Height(), console::DebugConsoleView::kTraceHeight);
  // The two buttons switch between two heights, and after each click just the one that leads to
  // the other height is active.
  Click(Button("Btn_FlexUp"));
  EXPECT_FLOAT_EQ(trace->Height(), 634);
  EXPECT_FALSE(Button("Btn_FlexUp")->gameObject()->activeSelf());
  EXPECT_TRUE(Button("Btn_FlexDown")->gameObject()->activeSelf());
  Click(Button("Btn_FlexDown"));
  // The collapsed height is checked as a number and the starting height against kTraceHeight, so
  // together they describe a return to the start only while that constant is 185.
  EXPECT_FLOAT_EQ(trace->Height(), 185);
  EXPECT_TRUE(Button("Btn_FlexUp")->gameObject()->activeSelf());
  EXPECT_FALSE(Button("Btn_FlexDown")->gameObject()->activeSelf());
}

TEST_F(DebugConsoleViewPanelsTest, FiltersMoveToTheEndOfTheOtherListAndNewOnesJoinTheActiveList) {
  Console().InitDebugConsole();
  OpenWindow();
  Click(Button("Btn_Filter"));
  ASSERT_TRUE(Object("FilterView")->activeSelf());
  CList* pre = List("List_PreFilter");
  CList* use = List("List_UseFilter");
  CButton* add = Button("Btn_Add");
  CButton* del = Button("Btn_Del");
  EXPECT_EQ(Texts(*pre), (std::vector<std::string>{"发送协议", "收到协议", "Actor"}));
  EXPECT_EQ(Texts(*use).size(), 10u);
  // Both buttons follow the selection: Btn_Add needs one in List_PreFilter, Btn_Del one in
  // List_UseFilter, and at first neither list has any.
  EXPECT_FALSE(add->IsEnabled());
  EXPECT_FALSE(del->IsEnabled());
  StepFrames(2);
  // Three entries fit in the view, so the drawn rows and the data can be compared whole. The other
  // list is too long for that.
  EXPECT_EQ(Drawn(*pre), Texts(*pre));

  Click(pre->DrawingRenders().front()->Render());  // "发送协议"
  EXPECT_TRUE(add->IsEnabled());
  EXPECT_FALSE(del->IsEnabled());
  Click(add);
  // A move erases the entry from its own list and appends it to the other, so 3 and 10 entries
  // become 2 and 11. The console's lists and the window's must both show it.
  EXPECT_EQ(*Console().preFilterList, (std::vector<std::string>{"收到协议", "Actor"}));
  EXPECT_EQ(Console().useFilterList->back(), "发送协议");
  EXPECT_EQ(Texts(*use), *Console().useFilterList);
  EXPECT_EQ(Texts(*pre), *Console().preFilterList);
  // The selection does not survive a move. Had it stayed, a second click would move whichever
  // entry took the old index.
  EXPECT_FALSE(add->IsEnabled());
  EXPECT_FALSE(del->IsEnabled());

  // Index 10 is the eleventh entry, the one just appended. It has no drawn row to click, so it is
  // selected through the list.
  use->SetSelectIndex(10);  // the moved one, below the list's view
  EXPECT_TRUE(del->IsEnabled());
  EXPECT_FALSE(add->IsEnabled());
  Click(del);
  // Moving back does not restore the old place: "发送协议" was first and is now last.
  EXPECT_EQ(*Console().preFilterList, (std::vector<std::string>{"收到协议", "Actor", "发送协议"}));
  EXPECT_EQ(Console().useFilterList->size(), 10u);
  EXPECT_EQ(Texts(*pre), *Console().preFilterList);

  // The handlers are called directly because the buttons are disabled without a selection. The
  // guard has to hold in the handlers themselves, not just in the buttons' state.
  Window().OnFilterAddClick();  // nothing selected: nothing moves
  Window().OnFilterDelClick();
  EXPECT_EQ(Console().preFilterList->size(), 3u);
  EXPECT_EQ(Console().useFilterList->size(), 10u);

  CTextInput* input = Input("Input_Filter");
  Click(Button("Btn_AddFilter"));  // empty input: nothing
  EXPECT_EQ(Console().useFilterList->size(), 10u);
  input->SetText("noisy");
  Click(Button("Btn_AddFilter"));
  EXPECT_EQ(Console().useFilterList->back(), "noisy");
  EXPECT_EQ(Texts(*use).back(), "noisy");
  EXPECT_EQ(input->text(), "");
  Console().HandleLog("a noisy line", "", LogType::Warning);
  // A text in the use list drops any message that contains it before storage, so "a noisy line" is
  // absent from the store and not merely hidden.
  EXPECT_TRUE(Stored().empty());

  Click(Button("Btn_CloseFilter"));
  EXPECT_FALSE(Object("FilterView")->activeSelf());
}

TEST_F(DebugConsoleViewPanelsTest, CommandRowsPassNoArrayForAnEmptyInputAndEveryPieceOfASplitOne) {
  Console().InitDebugConsole();
  // One entry for each run of the command. nullopt means that it was given no array, which differs
  // from an array holding one empty string.
  std::vector<std::optional<std::vector<std::string>>> calls;
  // The first command's action is swapped for a recorder before the window opens, so a click on
  // its row reports the arguments instead of running the command.
  Console().consoleCodeList->front().fun = [&calls](const auto& args) { calls.push_back(args); };
  OpenWindow();
  Click(Button("Btn_DebugCode"));
  ASSERT_TRUE(Object("CodeView")->activeSelf());
  CList* codes = List("List_Code");
  EXPECT_EQ(codes->DataCount(), 10);
  StepFrames(2);
  ASSERT_FALSE(codes->DrawingRenders().empty());
  // Rows exist as objects only while drawn, so this checks the commands in view, which may be
  // fewer than the ten in the data.
  for (const auto& render : codes->DrawingRenders()) {
    platform::Transform* row = render->Render()->transform();
    const auto* code = render->data().AsObject<console::ConsoleCodeVo>();
    ASSERT_NE(code, nullptr);
    auto* button = dynamic_cast<CButton*>(GameObjectUtil::GetChildComponent(row, "Btn", "CButton"));
    EXPECT_EQ(button->Text(), code->name);
    EXPECT_EQ(GameObjectUtil::GetChildObjByName(row, "Input")->activeSelf(),
              code->type == console::ConsoleCodeType::HasInput)
        << code->name;
  }
  platform::Transform* first = codes->DrawingRenders().front()->Render()->transform();
  auto* input = dynamic_cast<CTextInput*>(GameObjectUtil::GetChildComponent(first, "Input", "CTextInput"));
  auto* run = dynamic_cast<CButton*>(GameObjectUtil::GetChildComponent(first, "Btn", "CButton"));
  // Splitting at commas keeps empty pieces, so two commas give three empty strings. The empty
  // input is the special case: it gives no array at all, not an array with one empty piece.
  const struct {
    const char* input;
    std::optional<std::vector<std::string>> args;
  } cases[] = {{"", std::nullopt},
               {",,", std::vector<std::string>{"", "", ""}},
               {"30", std::vector<std::string>{"30"}},
               {"a,b", std::vector<std::string>{"a", "b"}}};
  for (const auto& c : cases) {
    input->SetText(c.input);
    Click(run);
    ASSERT_FALSE(calls.empty()) << c.input;
    EXPECT_EQ(calls.back(), c.args) << c.input;
    EXPECT_EQ(input->text(), c.input);  // the input stays
  }
  // back() alone would not notice a click that ran the command twice; four cases must make exactly
  // four calls.
  EXPECT_EQ(calls.size(), 4u);
  Click(Button("Btn_CloseCode"));
  EXPECT_FALSE(Object("CodeView")->activeSelf());
}

TEST_F(DebugConsoleViewPanelsTest, RowsAreColouredByLevelAndTintedByTheRowCounterAtEachBind) {
  Console().InitDebugConsole();
  LogEveryLevel();
  // The tint follows the parity of this counter, not the row's index. Starting from an odd value
  // would swap white and black on every row.
  Console().msgIndex = 0;
  OpenWindow();
  StepFrames(2);
  CList* list = List("List_Msg");
  std::vector<std::pair<int, const CBaseRender*>> rows;
  for (const auto& render : list->DrawingRenders()) rows.emplace_back(render->Render()->Index, render->Render());
  // Sorting by Index puts the rows in data order, so the checks do not depend on the order in
  // which DrawingRenders holds them.
  std::sort(rows.begin(), rows.end());
  ASSERT_EQ(rows.size(), 5u);
  // Label colours in the order of LogEveryLevel: white for info and lua, yellow for warn, red for
  // both error and except.
  const platform::Color text[] = {{1, 1, 1, 1}, {1, 1, 0, 1}, {1, 0, 0, 1}, {1, 0, 0, 1}, {1, 1, 1, 1}};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const CBaseRender* row = rows[i].second;
    // Bound in data order, the counter read 1, 2, 3, ...: odd white, even black.
    const float shade = i % 2 == 0 ? 1.0f : 0.0f;
    // Row 0 is bound when the counter reads 1, which is odd and gives white; row 1 reads 2 and
    // gives black. Both are laid on at an alpha of 0.1.
    EXPECT_EQ(row->color(), (platform::Color{shade, shade, shade, 0.1f})) << i;
    auto* label = dynamic_cast<CLabel*>(GameObjectUtil::GetChildComponent(row->transform(), "Txt", "CLabel"));
    EXPECT_EQ(label->color(), text[i]) << i;
  }
  // Five rows, five steps: each was bound once. An extra bind would move the counter on and change
  // the tints after it.
  EXPECT_EQ(Console().msgIndex, 5);
}

TEST_F(DebugConsoleViewPanelsTest, HideThenShowBringsTheConsoleBackClosedWithStoreAndFiltersKept) {
  Console().InitDebugConsole();
  LogWarnings(2);
  OpenWindow();
  // Added at run time, so it would be lost if Show set the filter lists up afresh.
  Console().AddUseFilter("mine");
  Window().Hide();
  EXPECT_FALSE(Window().debugConsole()->activeSelf());
  EXPECT_FALSE(Window().IsShow());
  // Hide deactivates the built console and keeps it, which is why Show can bring it back without
  // loading the template again.
  EXPECT_TRUE(Window().HasInit());
  Console().HandleLog("while hidden", "", LogType::Warning);  // stored, no live row
  EXPECT_EQ(List("List_Msg")->DataCount(), 2);

  Window().Show();
  EXPECT_TRUE(Window().debugConsole()->activeSelf());
  EXPECT_EQ(Window().debugConsole()->transform()->parent(), uiRoot_->transform());
  // Show restores the console with its enter button, but the window part waits for a click.
  EXPECT_FALSE(Window().IsShow());
  EXPECT_FALSE(Object("View")->activeSelf());
  EXPECT_EQ(Stored().size(), 3u);
  EXPECT_EQ(Console().useFilterList->back(), "mine");
  Click(Button("Btn_Enter"));
  // Opening refills the list from the store, so the message logged while hidden appears now: 2 + 1
  // = 3.
  EXPECT_EQ(List("List_Msg")->DataCount(), 3);
}

TEST_F(DebugConsoleViewPanelsTest, TheServerTimeNoticeTicksWhileOpenAndStopsAtEveryClose) {
  Console().InitDebugConsole();
  ShowBuilt();
  // Each closer has to leave the console visible with its window closed, because the next round
  // begins with a click on Btn_Enter. Those that hide the whole console therefore call Show
  // afterwards.
  const struct {
    const char* close;
    std::function<void()> run;
  } closers[] = {
      {"enter button", [this] { Click(Button("Btn_Enter")); }},
      {"close button", [this] { Click(Button("Btn_CloseConsole")); }},
      {"HideView", [this] { Window().HideView(); }},
      {"Hide", [this] {
         Window().Hide();
         Window().Show();
       }},
      {"hide command", [this] { Run(texts::kCodeHideConsole); Window().Show(); }},
  };
  CButton* serverTime = Button("Btn_ServerTime");
  for (const auto& c : closers) {
    SCOPED_TRACE(c.close);
    // Emptied so that a notice left by an earlier round cannot pass for a new tick.
    serverTime->SetText("");
    Click(Button("Btn_Enter"));
    ASSERT_TRUE(Window().IsShow());
    StepFrames(50, 0.05);  // 2.5 s
    EXPECT_EQ(serverTime->Text(), texts::kServerTimeNotice);
    c.run();
    EXPECT_FALSE(Window().IsShow());
    // Emptied again after closing: a timer still running would write the notice within the next
    // 2.5 s, just as it did while the window was open.
    serverTime->SetText("");
    StepFrames(50, 0.05);
    EXPECT_EQ(serverTime->Text(), "");
    EXPECT_FALSE(Console()._logBack);
  }
}

TEST_F(DebugConsoleViewPanelsTest, TheFreeShopButtonDispatchesItsScriptEventAndClosesTheWindow) {
  // The script's Dispatcher appends each event's name and argument to the global seen, so a second
  // dispatch would show up as extra text.
  StartScripts(
      "Dispatcher = {} seen = '' function Dispatcher.dispatch(name, arg) seen = seen .. name .. ':' .. tostring(arg) end");
  Console().InitDebugConsole();
  OpenWindow();
  Click(Button("Btn_DebugCode"));
  Click(Button("Btn_QuickFreeShop"));
  // tostring turns a missing argument into "nil", so the event is sent without a payload.
  EXPECT_EQ(Global("seen"), "OPEN_FREE_SHOP_PANEL:nil");
  EXPECT_FALSE(Window().IsShow());
  // The button sits in the code panel, so closing has to take down that panel as well as the
  // window around it.
  EXPECT_FALSE(Object("View")->activeSelf());
  EXPECT_FALSE(Object("CodeView")->activeSelf());
  EXPECT_FALSE(Console()._logBack);
}

TEST_F(DebugConsoleViewPanelsTest, ErrorsLightTheRedTipOnlyWhileTheWindowIsClosed) {
  Console().InitDebugConsole();
  ShowBuilt();
  CButton* enter = Button("Btn_Enter");
  Console().HandleLog("a warning", "", LogType::Warning);
  EXPECT_FALSE(enter->redTip->gameObject()->activeSelf());
  Console().HandleLog("an error", "", LogType::Error);
  EXPECT_TRUE(enter->redTip->gameObject()->activeSelf());
  Click(enter);  // opening turns it off
  EXPECT_FALSE(enter->redTip->gameObject()->activeSelf());
  Console().HandleLog("seen at once", "", LogType::Exception);
  EXPECT_FALSE(enter->redTip->gameObject()->activeSelf());
  // The same button closes the window again, so the next exception arrives unseen and lights the
  // tip.
  Click(enter);
  Console().HandleLog("while closed", "", LogType::Exception);
  EXPECT_TRUE(enter->redTip->gameObject()->activeSelf());
}

TEST_F(DebugConsoleViewPanelsTest, TheStoreIsKeptAboveTenThousandWhileTheWindowIsOpen) {
  Console().InitDebugConsole();
  OpenWindow();
  // The store is resized directly, one entry above ten thousand, which bypasses HandleLog and so
  // adds no live rows.
  Console().msgList->resize(10001);
  StepFrames(70, 1.0 / 30);  // more than one check
  EXPECT_EQ(Stored().size(), 10001u);
  Console().HandleLog("an error", "", LogType::Error);  // open: no red tip
  Click(Button("Btn_Enter"));
  Console().HandleLog("closed now", "", LogType::Error);
  // The tip must be lit at this point, or finding it off after the trim would prove nothing.
  ASSERT_TRUE(Button("Btn_Enter")->redTip->gameObject()->activeSelf());
  StepFrames(70, 1.0 / 30);
  // With the window closed the same periodic check empties the whole store, not just the entries
  // above the limit.
  EXPECT_TRUE(Stored().empty());
  EXPECT_FALSE(Button("Btn_Enter")->redTip->gameObject()->activeSelf());  // trimmed: the tip goes
}

}  // namespace
}  // namespace kova::testing
