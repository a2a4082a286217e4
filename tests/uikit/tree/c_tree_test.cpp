// The tree's levels, with the host's loaders answering inside the call and on a later frame:
// opening and closing child levels (sizes, places, the moves of later rows in every level),
// pooled reopening, remembered and first-child selection, path selection, the selection list,
// late answers that must be dropped, and what bad row data gets.
#include "uikit/tree/c_tree.h"

#include <gtest/gtest.h>

#include "tests/uikit/tree/tree_fixture.h"

namespace kova {
namespace {

using platform::Vector2;
using testing::ToolkitHost;

// Rows 0..5; row 1 has three children; with `deep`, child 0 of row 1 has four children.
constexpr const char* kData = R"({
  {id = 0}, {id = 1, children = {{id = 10}, {id = 11}, {id = 12}}}, {id = 2}, {id = 3}, {id = 4}, {id = 5}})";
constexpr const char* kDeepData = R"({
  {id = 0},
  {id = 1, children = {{id = 10, children = {{id = 100}, {id = 101}, {id = 102}, {id = 103}}}, {id = 11}}},
  {id = 2}})";

class TreeTest : public testing::TreeFixture, public ::testing::WithParamInterface<ToolkitHost::Answer> {
 protected:
  void SetUp() override {
    TreeFixture::SetUp();
    host().SetAnswer(GetParam());
  }
  int LoadsOf(const std::string& path) const {
    int n = 0;
    for (const auto& load : const_cast<TreeTest*>(this)->host().loads()) n += load == "prefab:" + path;
    return n;
  }
  // Select and deselect calls as "s<index>@<level>" and "d<index>", in order.
  std::vector<std::string> calls;
  void Record(CTree& tree) {
    tree.AddSelect([this](int i, int lvl, const platform::Value&) {
      calls.push_back("s" + std::to_string(i) + "@" + std::to_string(lvl));
    });
    tree.AddDeSelect([this](int i) { calls.push_back("d" + std::to_string(i)); });
  }
};

TEST_P(TreeTest, AChildLevelIsSizedPlacedAndMovesLaterRowsThenMovesThemBack) {
  CTree* tree = MakeTree(kData);
  ASSERT_EQ(tree->DrawingRenders().size(), 6u);
  EXPECT_FLOAT_EQ(RowY(*tree, 1), -60);
  EXPECT_FLOAT_EQ(RowY(*tree, 2), -100);
  Press(*tree, 1);
  Settle();
  CTree* child = Child(*tree, 1);
  ASSERT_NE(child, nullptr);
  EXPECT_FLOAT_EQ(child->Height(), 2 * 5 + 3 * 45);  // 145
  EXPECT_FLOAT_EQ(child->Width(), 160 + 10);
  EXPECT_EQ(child->SelfTransform()->anchoredPosition(), Vector2(100 + 20 - 100, -60 - 5 - 20));
  EXPECT_EQ(child->level, 2);
  EXPECT_FALSE(child->canDrag);
  EXPECT_EQ(child->DrawingRenders().size(), 3u);
  for (int i = 2; i < 6; ++i) EXPECT_FLOAT_EQ(RowY(*tree, i), -20 - 40.0f * i - 155) << i;
  EXPECT_TRUE(tree->IsSelected(1));

  Press(*tree, 1);
  EXPECT_EQ(Child(*tree, 1), nullptr);
  EXPECT_FALSE(tree->IsSelected(1));
  EXPECT_EQ(tree->AvailableTreeCount(), 1);
  for (int i = 2; i < 6; ++i) EXPECT_FLOAT_EQ(RowY(*tree, i), -20 - 40.0f * i) << i;
  // Pooling the level resets its rows, each told it is closed.
  EXPECT_EQ(Eval<std::string>("table.concat(changes, ' ')"), "1:true 10:false 11:false 12:false 1:false");
}

TEST_P(TreeTest, AReopenedLevelComesFromThePoolWithoutAnyLoad) {
  CTree* tree = MakeTree(kData);
  Press(*tree, 1);
  Settle();
  CTree* first = Child(*tree, 1);
  Press(*tree, 1);
  const auto loads = host().loads().size();
  Press(*tree, 1);
  EXPECT_EQ(host().loads().size(), loads);
  EXPECT_EQ(Child(*tree, 1), first);
  EXPECT_TRUE(tree->IsSelected(1));
  EXPECT_EQ(first->DrawingRenders().size(), 3u);
  EXPECT_EQ(LoadsOf("KovaUI.CTree"), 1);
  EXPECT_EQ(host().references("ChildRow"), 1);  // the level keeps its row template
}

TEST_P(TreeTest, RowsDrawnBelowAnOpenChildArePlacedByIndexAlsoAfterAJump) {
  std::string data = "{";
  for (int i = 0; i < 30; ++i) data += i == 1 ? "{id = 1, children = {{id = 10}, {id = 11}, {id = 12}}}," : "{id = " + std::to_string(i) + "},";
  CTree* tree = MakeTree(data + "}");
  tree->SetMovementType(platform::ScrollRect::MovementType::Unrestricted);
  Press(*tree, 1);
  Settle();
  ASSERT_NE(Child(*tree, 1), nullptr);
  EXPECT_EQ(tree->RenderAt(12), nullptr);
  tree->ScrollTo({0, 40}, false);  // one row down: row 11 joins
  StepFrames(1);
  ASSERT_NE(tree->RenderAt(11), nullptr);
  EXPECT_FLOAT_EQ(RowY(*tree, 11), -20 - 440 - 155);
  tree->ScrollTo({0, 800}, false);  // a jump: rows 20.. join, none before them
  StepFrames(1);
  ASSERT_NE(tree->RenderAt(20), nullptr);
  EXPECT_EQ(tree->RenderAt(19), nullptr);
  EXPECT_FLOAT_EQ(RowY(*tree, 20), -20 - 800 - 155);
  EXPECT_EQ(tree->GetBounds().size().y > 800, true);
  tree->GotoIndex(19);  // not drawn: nothing
  EXPECT_EQ(tree->content()->anchoredPosition().y, 800);
}

TEST_P(TreeTest, AChildOpensOnItsFirstRowThenOnTheRememberedOne) {
  CTree* tree = MakeTree(kData);
  tree->autoSelectChildFirstRender = true;
  Press(*tree, 1);
  Settle();
  CTree* child = Child(*tree, 1);
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->SelectList(), std::vector<int>({0}));
  Press(*child, 2);
  Press(*tree, 1);
  Press(*tree, 1);
  Settle();
  ASSERT_EQ(Child(*tree, 1), child);
  EXPECT_EQ(child->SelectList(), std::vector<int>({2}));
}

TEST_P(TreeTest, APathOpensEveryLevelOnTheWayAndReportsTheSelections) {
  CTree* tree = MakeTree(kDeepData);
  Record(*tree);
  tree->DoSelect(platform::Value::List{platform::Value(std::int64_t{1}), platform::Value(std::int64_t{0}),
                                       platform::Value(std::int64_t{3})});
  Settle();
  CTree* child = Child(*tree, 1);
  ASSERT_NE(child, nullptr);
  CTree* grandchild = Child(*child, 0);
  ASSERT_NE(grandchild, nullptr);
  EXPECT_EQ(grandchild->level, 3);
  EXPECT_EQ(grandchild->SelectList(), std::vector<int>({3}));
  // Immediate answers select the innermost row first; late ones each level as its level arrives.
  const std::vector<std::string> expected = GetParam() == ToolkitHost::Answer::InsideCall
                                                ? std::vector<std::string>{"s3@3", "s0@2", "s1@1"}
                                                : std::vector<std::string>{"s1@1", "s0@2", "s3@3"};
  EXPECT_EQ(calls, expected);
  // The middle level grew by the grandchild (4 rows: 2 x 5 + 4 x 45) plus twice the offset,
  // and the top level's later row moved by both levels.
  EXPECT_FLOAT_EQ(child->Height(), 2 * 5 + 2 * 45 + (190 + 10));
  EXPECT_FLOAT_EQ(RowY(*child, 1), -20 - 45 - 200);
  EXPECT_FLOAT_EQ(RowY(*tree, 2), -100 - (child->Height() + 10));
  // The middle level grew wider by the grandchild's indent; the top level did not.
  EXPECT_FLOAT_EQ(child->Width(), 170 + 20);
  EXPECT_FLOAT_EQ(tree->Width(), 200);

  // Closing the top row restores every later row.
  tree->DoSelect(platform::Value::List{});
  Press(*tree, 1);
  EXPECT_FLOAT_EQ(RowY(*tree, 2), -100);
}

TEST_P(TreeTest, APathThroughAnOpenRowContinuesInItsLevel) {
  CTree* tree = MakeTree(kData);
  Press(*tree, 1);
  Settle();
  CTree* child = Child(*tree, 1);
  tree->DoSelect(platform::Value::List{platform::Value(std::int64_t{1}), platform::Value(std::int64_t{2})});
  Settle();
  EXPECT_EQ(Child(*tree, 1), child);
  EXPECT_TRUE(tree->IsSelected(1));
  EXPECT_EQ(child->SelectList(), std::vector<int>({2}));
  EXPECT_EQ(LoadsOf("KovaUI.CTree"), 1);
  EXPECT_FLOAT_EQ(RowY(*tree, 2), -100 - 155);
  // A path ending at the open row leaves it, and the choice inside it, as they are.
  tree->DoSelect(platform::Value::List{platform::Value(std::int64_t{1})});
  EXPECT_TRUE(tree->IsSelected(1));
  EXPECT_EQ(child->SelectList(), std::vector<int>({2}));
  EXPECT_EQ(Child(*tree, 1), child);
}

TEST_P(TreeTest, ASecondPressWhileTheLevelLoadsStartsNoSecondLoad) {
  host().SetAnswer(ToolkitHost::Answer::LaterFrame);
  CTree* tree = MakeTree(kData);
  Press(*tree, 1);
  Press(*tree, 1);
  Settle();
  EXPECT_EQ(LoadsOf("KovaUI.CTree"), 1);
  EXPECT_EQ(tree->content()->childCount(), 6 + 1);
}

TEST_P(TreeTest, AnswersForARowResetMeanwhileAreDropped) {
  host().SetAnswer(ToolkitHost::Answer::LaterFrame);
  CTree* tree = MakeTree(kData);
  Press(*tree, 1);
  ASSERT_EQ(host().pendingCount(), 1);
  tree->SetLuaDataProvider(Eval<platform::LuaTable>("treeData"));  // a data change resets the rows
  Settle();
  EXPECT_EQ(host().references("KovaUI.CTree"), 0);
  tree->DataChanged(true);
  EXPECT_EQ(Child(*tree, 1), nullptr);

  Press(*tree, 1);
  platform::Object::DestroyImmediate(tree->gameObject());
  Settle();
  EXPECT_EQ(host().references("KovaUI.CTree"), 0);
}

TEST_P(TreeTest, SelectListReplacesInReverseOrderAndTheSameIndexChangesNothing) {
  CTree* tree = MakeTree(kData);
  Record(*tree);
  tree->SetSelectList({1});
  tree->SetSelectList({2, 5});
  EXPECT_EQ(calls, (std::vector<std::string>{"s1@1", "d1", "s5@1", "s2@1"}));
  calls.clear();
  tree->SetSelectIndex(2);
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(tree->RenderAt(5)->Render()->Select());
  EXPECT_FALSE(tree->RenderAt(1)->Render()->Select());
}

TEST_P(TreeTest, AutoFoldClosesTheOtherLevelAndKeepsThePressedRowSelected) {
  CTree* tree = MakeTree(R"({{id = 0, children = {{id = 1}}}, {id = 1, children = {{id = 2}, {id = 3}}}})");
  tree->autoFold = true;
  Press(*tree, 0);
  Settle();
  Press(*tree, 1);
  Settle();
  EXPECT_EQ(Child(*tree, 0), nullptr);
  ASSERT_NE(Child(*tree, 1), nullptr);
  EXPECT_EQ(tree->SelectList(), std::vector<int>({1}));
  EXPECT_FLOAT_EQ(RowY(*tree, 1), -60);
}

INSTANTIATE_TEST_SUITE_P(Loaders, TreeTest,
                         ::testing::Values(ToolkitHost::Answer::InsideCall, ToolkitHost::Answer::LaterFrame),
                         [](const auto& info) {
                           return info.param == ToolkitHost::Answer::InsideCall ? "AtOnce" : "NextFrame";
                         });

class TreeInputTest : public testing::TreeFixture {};

TEST_F(TreeInputTest, BadChildKeysFailThePressBeforeAnyLoad) {
  const struct {
    const char* children;
    const char* missingKey;  // cleared on the row's instance after drawing
  } cases[] = {
      {"5", nullptr},  // child data not a table
      {"{{id = 1}}", "childRenderName"},
      {"{{id = 1}}", "treeBgPath"},
  };
  for (const auto& c : cases) {
    CTree* tree = MakeTree(std::string("{{id = 0, children = ") + c.children + "}}");
    if (c.missingKey != nullptr) tree->RenderAt(0)->LuaInstance().Set(c.missingKey, platform::Value());
    const auto loads = host().loads().size();
    EXPECT_THROW(Press(*tree, 0), platform::ArgumentNullException) << c.children;
    EXPECT_EQ(host().loads().size(), loads);
    EXPECT_EQ(Child(*tree, 0), nullptr);
  }
}

TEST_F(TreeInputTest, ARowTemplateOfNoHeightDrawsNothing) {
  CTree* tree = MakeLevel(canvas->transform(), {200, 400});
  tree->renderPrefab = MakeRowTemplate("Flat", {200, 0})->GetComponent<CBaseRender>();
  tree->SetLuaItemRender(Eval<platform::LuaTable>("TreeRow"));
  Run("treeData = {{id = 0}, {id = 1}}");
  tree->SetLuaDataProvider(Eval<platform::LuaTable>("treeData"));
  tree->DataChanged(true);
  StepFrames(1);
  EXPECT_EQ(tree->MaxShowNum(), 0);
  EXPECT_TRUE(tree->DrawingRenders().empty());
}

TEST_F(TreeInputTest, ALevelThatCannotDragHandsItsDragsToTheParent) {
  CTree* tree = MakeTree(kData);
  tree->SetMovementType(platform::ScrollRect::MovementType::Unrestricted);
  Press(*tree, 1);
  CTree* child = Child(*tree, 1);
  ASSERT_NE(child, nullptr);
  ASSERT_FALSE(child->canDrag);
  platform::PointerEventData e(platform::EventSystem::current());
  e.SetPosition({100, 300});
  e.SetPressPosition({100, 300});
  child->OnInitializePotentialDrag(e);
  child->OnBeginDrag(e);
  e.SetPosition({100, 360});
  e.SetDelta({0, 60});
  child->OnDrag(e);
  child->OnEndDrag(e);
  EXPECT_FLOAT_EQ(child->content()->anchoredPosition().y, 0);
  EXPECT_GT(tree->content()->anchoredPosition().y, 0);
}

}  // namespace
}  // namespace kova
