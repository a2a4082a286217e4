// A tree driven from a script as the game's screens drive one: Lua rows carrying the child keys,
// a select handler receiving the script's own data tables, a path selected from a table, and a
// Lua error for a row whose child keys are missing.
#include "uikit/lua/tree_binder.h"

#include <gtest/gtest.h>

#include "tests/uikit/tree/tree_fixture.h"
#include "uikit/lua/scroll_binder.h"

namespace kova {
namespace {

class TreeBinderTest : public testing::TreeFixture {
 protected:
  void SetUp() override {
    TreeFixture::SetUp();
    BindScrollViews(L());
    BindTrees(L());
    tree = MakeLevel(canvas->transform(), {200, 400});
    tree->renderPrefab = MakeRowTemplate("Row", {200, 40})->GetComponent<CBaseRender>();
    tree->childTreeOffset = {20, 5};
    Run("function __with(t) tree = t end");
    state().FindFunction("__with")->Call(tree);
    Run(R"(
      menu = {
        {id = 0},
        {id = 1, children = {{id = 10}, {id = 11, children = {{id = 110}, {id = 111}}}}},
        {id = 2, children = 7},
      }
      picked = {}
      tree.LuaItemRender = TreeRow
      tree.LuaDataProvider = menu
      tree:AddSelect(function(i, level, data) picked[#picked + 1] = {i = i, level = level, data = data} end)
      tree:DataChanged(true)
    )");
  }
  void TearDown() override {
    Run("tree = nil; picked = nil; menu = nil");
    TreeFixture::TearDown();
  }

  CTree* tree = nullptr;
};

TEST_F(TreeBinderTest, APathFromATableReachesTheScriptsOwnRows) {
  Run("tree:DoSelect({1, 1, 0})");
  EXPECT_EQ(Eval<int>("#picked"), 3);
  // Answers at once: the innermost row is reported first, with the script's own table.
  EXPECT_TRUE(Eval<bool>("picked[1].data == menu[2].children[2].children[1] and picked[1].level == 3"));
  EXPECT_TRUE(Eval<bool>("picked[3].data == menu[2] and picked[3].level == 1"));
  EXPECT_EQ(Eval<int>("tree.SelectIndex"), 1);
  EXPECT_EQ(Eval<int>("tree.DataCount"), 3);
}

TEST_F(TreeBinderTest, ChildDataThatIsNoTableIsALuaError) {
  EXPECT_NE(ErrorOf("tree:DoSelect({2})"), "");
  EXPECT_FALSE(Eval<bool>("tree:IsSelected(2)"));
  EXPECT_TRUE(host().loads().empty());
}

}  // namespace
}  // namespace kova
