// The combo box fed from a script the way screens feed it (tables with `label`), with real
// presses through the event system: only changes reported in Choose style, every pick in Menu
// style, the label lookup order, the list height and its cap, the list sorted above everything
// while open, a press outside closing it at once but not one on the head's label, and Close()
// during the opening tween. Then CSelect's focus return a frame after a press on a child.
#include "uikit/combo/c_combo_box.h"

#include <gtest/gtest.h>

#include "platform/testing.h"
#include "tests/uikit/list/list_fixture.h"
#include "uikit/combo/c_select.h"
#include "uikit/combo/combo_box_base_vo.h"
#include "uikit/lua/combo_binder.h"

namespace kova {
namespace {

using platform::Value;
using platform::Vector2;
using platform::testing::PointerDown;
using platform::testing::PointerUp;

// A combo box at the screen's centre: a 200 x 40 head with a label, and below it a list of
// 300-wide, 40-high items with a gap of 4, on its own canvas.
class ComboBoxTest : public testing::ListFixture {
 protected:
  void SetUp() override {
    ListFixture::SetUp();
    BindCombos(L());
    platform::RectTransform* rect = MakeRect("Combo", canvas->transform(), {200, 40});
    rect->gameObject()->SetActive(false);
    combo = rect->gameObject()->AddComponent<CComboBox>();
    platform::RectTransform* head = MakeRect("Head", rect, {200, 40});
    head->gameObject()->AddComponent<platform::Image>();
    combo->button = head->gameObject()->AddComponent<CButton>();
    label = MakeWidget<CLabel>("Label", head, {150, 30});
    combo->button->label = label;
    list = MakeList({{300, 100}, 1, {0, 4}, {300, 40}});
    list->gameObject()->AddComponent<platform::Canvas>();
    list->transform()->SetParent(rect, false);
    list->SelfTransform()->SetAnchoredPosition({0, -40});
    combo->list = list;
    rect->gameObject()->SetActive(true);
    StepFrames(1);
    Run("function __with(c) combo = c end");
    state().FindFunction("__with")->Call(combo);
    Run("picks = {} combo:AddSelect(function(item) picks[#picks + 1] = item end)");
  }
  void TearDown() override {
    Run("combo = nil picks = nil");
    ListFixture::TearDown();
  }
  void Tap(Vector2 at) {
    PointerDown(0, at);
    StepFrames(1);
    PointerUp(0);
    StepFrames(1);
  }
  static constexpr Vector2 kHead{667, 375};

  CComboBox* combo = nullptr;
  CList* list = nullptr;
  CLabel* label = nullptr;
};

TEST_F(ComboBoxTest, ChooseStyleShowsTheLabelAndReportsOnlyChanges) {
  Run(R"(items = {{label = "first"}, {label = "second"}, {label = "third"}} combo.LuaDataProvider = items)");
  EXPECT_EQ(label->text(), "first");
  EXPECT_EQ(Eval<int>("#picks"), 1);
  EXPECT_TRUE(Eval<bool>("picks[1] == items[1]"));
  combo->OnListSelect(1);
  EXPECT_EQ(label->text(), "second");
  combo->OnListSelect(1);
  EXPECT_EQ(Eval<int>("#picks"), 2);
  EXPECT_TRUE(Eval<bool>("picks[2] == items[2]"));
  combo->OnListSelect(7);  // no item: closes, nothing else
  EXPECT_EQ(label->text(), "second");
  EXPECT_EQ(Eval<int>("#picks"), 2);
  Run("combo.LuaDataProvider = items");
  EXPECT_EQ(label->text(), "first");
  EXPECT_EQ(Eval<int>("#picks"), 3);
}

TEST_F(ComboBoxTest, MenuStyleReportsEveryPickAndKeepsItsHead) {
  combo->style = CComboBox::ComboStyle::Menu;
  label->SetText("Menu");
  Run(R"(items = {{label = "a"}, {label = "b"}} combo.LuaDataProvider = items)");
  EXPECT_EQ(Eval<int>("#picks"), 0);
  combo->OnListSelect(0);
  combo->OnListSelect(0);
  EXPECT_EQ(Eval<int>("#picks"), 2);
  EXPECT_EQ(label->text(), "Menu");
}

TEST_F(ComboBoxTest, LabelsComeFromTheTableThenTheRecordThenTheTextForm) {
  auto vo = std::make_shared<ComboBoxBaseVO>();
  vo->label = "record";
  Run("t = {label = 5} plain = {id = 1}");
  const struct {
    Value item;
    std::string expected;
  } cases[] = {
      {Eval<Value>("t"), "5"},
      {Value(platform::BoxShared(vo)), "record"},
      {Value(42), "42"},
      {Value("text"), "text"},
  };
  for (const auto& c : cases) EXPECT_EQ(CComboBox::LabelOf(c.item), c.expected);
}

TEST_F(ComboBoxTest, TheListHeightFollowsTheItemsUpToTheCap) {
  const struct {
    float maxHeight;
    float expected;
  } cases[] = {{200, 200}, {0, 10 * 44 - 4}};
  for (const auto& c : cases) {
    combo->maxHeight = c.maxHeight;
    Run("items = {} for i = 1, 10 do items[i] = {label = 'i' .. i} end combo.LuaDataProvider = items");
    EXPECT_FLOAT_EQ(list->Height(), c.expected) << c.maxHeight;
  }
}

TEST_F(ComboBoxTest, TheOpenListSortsOnTopAndAPressOutsideClosesItAtOnce) {
  Run(R"(combo.LuaDataProvider = {{label = "a"}, {label = "b"}})");
  Tap(kHead);
  EXPECT_TRUE(combo->IsOpen());
  EXPECT_TRUE(list->gameObject()->activeSelf());
  auto* sorting = list->GetComponent<platform::Canvas>();
  EXPECT_EQ(sorting->sortingLayerName(), "Top");
  EXPECT_EQ(sorting->sortingOrder(), 30000);
  StepFrames(2);  // still tweening open
  Tap({100, 100});  // outside
  EXPECT_FALSE(combo->IsOpen());
  EXPECT_FALSE(list->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(list->transform()->localScale().y, 0);
  StepFrames(20);
  EXPECT_FLOAT_EQ(list->transform()->localScale().y, 0);  // the opening tween was killed
}

TEST_F(ComboBoxTest, APressOnTheHeadsLabelTogglesInsteadOfClosing) {
  Run(R"(combo.LuaDataProvider = {{label = "a"}})");
  Tap(kHead);
  StepFrames(20);
  ASSERT_TRUE(combo->IsOpen());
  EXPECT_FLOAT_EQ(list->transform()->localScale().y, 1);
  label->SetRaycastTarget(true);
  Tap(kHead);  // on the label, inside the head
  EXPECT_FALSE(combo->IsOpen());
  EXPECT_TRUE(list->gameObject()->activeSelf());  // closing by its tween
  StepFrames(20);
  EXPECT_FALSE(list->gameObject()->activeSelf());
}

TEST_F(ComboBoxTest, AboveMovesTheListsPivotToItsBottomEdge) {
  Run("combo.Pos = CComboBox.Position.Above");
  EXPECT_EQ(list->SelfTransform()->pivot(), Vector2(0.5f, 0));
  combo->SetPos(CComboBox::Position::Below);
  EXPECT_EQ(list->SelfTransform()->pivot(), Vector2(0.5f, 1));
}

class CSelectTest : public testing::ToolkitFixture {};

TEST_F(CSelectTest, APressOnAChildGivesTheSelectionBackAFrameLater) {
  for (const bool ignore : {true, false}) {
    platform::Canvas* canvas = MakeCanvas();
    auto* panel = MakeWidget<platform::Image>("Panel", canvas->transform(), {400, 400});
    auto* child = MakeWidget<platform::Image>("Child", panel->transform(), {100, 100});
    std::vector<bool> reports;
    CSelect* select = UIEventListener::AddSelect(panel->gameObject(), [&](bool v) { reports.push_back(v); });
    select->ignoreChildSelect = ignore;
    child->gameObject()->AddComponent<CButton>();  // takes the selection on a press
    eventSystem()->SetSelectedGameObject(panel->gameObject());
    ASSERT_EQ(reports, std::vector<bool>{true});
    PointerDown(0, {667, 375});
    StepFrames(1);
    PointerUp(0);
    StepFrames(3);
    if (ignore) {
      EXPECT_EQ(reports, (std::vector<bool>{true, true}));
      EXPECT_EQ(eventSystem()->currentSelectedGameObject(), panel->gameObject());
    } else {
      EXPECT_EQ(reports, (std::vector<bool>{true, false}));
    }
    platform::Object::DestroyImmediate(canvas->gameObject());
  }
}

}  // namespace
}  // namespace kova
