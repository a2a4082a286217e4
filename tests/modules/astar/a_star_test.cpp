// The grid path finder on grids the scripts' way: cell tables made in a real Lua state, drawn
// as text rows ('.' passable, '#' not walkable, 'c' walkable but closed, 'a' passable of area 7,
// ' ' no cell; row 1 is y = 1, column 1 is x = 1).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "modules/astar/a_star.h"
#include "modules/astar/node.h"
#include "platform/core/main_thread_queue.h"
#include "platform/lua.h"

namespace kova {
namespace {

using platform::Vector2;

// AStar keeps its grid and its neighbour mode in static state, so both are put back around each
// test; otherwise one test's cells would leak into the next.
class AStarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::MainThreadQueue::MarkMainThread();
    state_ = std::make_unique<platform::LuaState>();
    platform::BindLua(state_->L());
    // Only 'c' clears open and only '#' clears walkable, so each way of being impassable is tested
    // by itself. Spaces add no entry, so a list index counts the cells present, not the columns.
    state_->DoString(R"(
      function grid(rows)
        local cells = {}
        for y, row in ipairs(rows) do
          for x = 1, #row do
            local c = row:sub(x, x)
            if c ~= " " then
              cells[#cells + 1] = {x = x, y = y, walkable = c ~= "#", open = c ~= "c", area = c == "a" and 7 or 0}
            end
          end
        end
        return cells
      end
    )");
    AStar::onlyCheck4 = false;
  }
  // The grid is emptied while the Lua state still lives, because the cells stay tied to their
  // script tables, which the refresh calls read again.
  void TearDown() override {
    AStar::onlyCheck4 = false;
    AStar::SetNodeList({});
    state_.reset();
  }

  // The expression must yield a table, as the lookup is dereferenced unchecked. Each call
  // overwrites the global __t.
  platform::LuaTable Table(const std::string& expression) {
    state_->DoString("__t = " + expression);
    return *state_->FindTable("__t");
  }
  void Load(const std::string& rowsExpression) { AStar::SetNodeList(Table("grid(" + rowsExpression + ")")); }
  // A load that succeeds gives an empty text, in which no expected message can be found, so a
  // missing error fails the test too.
  std::string LoadError(const std::string& listExpression) {
    try {
      AStar::SetNodeList(Table(listExpression));
    } catch (const platform::Exception& e) {
      return e.Message();
    }
    return {};
  }

  // "x,y x,y ..." of the route, "nil" for none.
  static std::string Route(Vector2 from, Vector2 to) {
    std::optional<std::vector<const Node*>> route = AStar::FindRoute(from, to);
    // No route and an empty route differ: the first gives "nil", the second "". The start cell is
    // not part of a route.
    if (!route) return "nil";
    std::string text;
    for (const Node* node : *route) {
      text += (text.empty() ? "" : " ") + std::to_string(node->x()) + "," + std::to_string(node->y());
    }
    return text;
  }

  std::unique_ptr<platform::LuaState> state_;
};

const char* kOpen5 = R"({".....", ".....", ".....", ".....", "....."})";

// A key is x * 1000 + y after truncation: (3.9, 7.2) gives 3007, and (-0.5, 2.9) gives 0 * 1000 +
// 2. Row 1000 of column 1 therefore shares 2000 with row 0 of column 2. For x = 2147483647 the
// narrowed product is -1000.
TEST_F(AStarTest, KeysTruncatePointsTowardZeroAndCollideOutsideTheRowRange) {
  EXPECT_EQ(AStar::GetNodeKey(Vector2{3.9f, 7.2f}), 3007);
  EXPECT_EQ(AStar::GetNodeKey(Vector2{-0.5f, 2.9f}), 2);
  EXPECT_EQ(AStar::GetNodeKey(3, 7), 3007);
  EXPECT_EQ(AStar::GetNodeKey(1, 1000), AStar::GetNodeKey(2, 0));
  // Computed in 64 bits and narrowed modulo 2^32, never undefined.
  EXPECT_EQ(AStar::GetNodeKey(2147483647, 0), static_cast<std::int32_t>(static_cast<std::uint32_t>(2147483647LL * 1000)));
  EXPECT_THROW(AStar::GetNodeKey(Vector2{3e9f, 1}), platform::ArgumentOutOfRangeException);
  Load(kOpen5);
  EXPECT_TRUE(AStar::IsValid({1.99f, 5.5f}));
  // Where GetNodeKey throws for a point outside 32 bits, IsValid answers false, and does so for
  // NaN too.
  EXPECT_FALSE(AStar::IsValid({3e9f, 1}));
  EXPECT_FALSE(AStar::IsValid({std::nanf(""), 1}));
}

TEST_F(AStarTest, OpenGridRoutesSmoothToTheEndOrStayOrthogonalInFourNeighbourMode) {
  Load(kOpen5);
  EXPECT_EQ(Route({1, 1}, {5, 5}), "5,5");
  AStar::onlyCheck4 = true;
  std::optional<std::vector<const Node*>> route = AStar::FindRoute({1, 1}, {5, 5});
  ASSERT_TRUE(route);
  // Four columns plus four rows make 8 steps, the fewest possible, and they stay unsmoothed in
  // this mode.
  ASSERT_EQ(route->size(), 8u);
  int x = 1, y = 1;
  for (const Node* node : *route) {
    EXPECT_EQ(std::abs(node->x() - x) + std::abs(node->y() - y), 1) << "a step along a row or column";
    x = node->x();
    y = node->y();
  }
  EXPECT_EQ(x, 5);
  EXPECT_EQ(y, 5);
}

TEST_F(AStarTest, RoutesMatchTheirGrids) {
  struct Case {
    const char* name;
    const char* rows;
    Vector2 from, to;
    bool onlyCheck4;
    const char* want;
  };
  // A diagonal step needs both cells beside it. From (1,2) to (2,3) these are (1,3) and (2,2);
  // with (2,2) walled or missing, the route turns through (1,3). Two different points that
  // truncate to one cell give an empty route, while equal points give none.
  const Case cases[] = {
      // The straight walks toward (5,2) need the row below, which is off the grid.
      {"oblique walks fail at side cells off the grid", R"({".....", "....."})", {1, 1}, {5, 2}, false, "2,2 5,2"},
      {"no corner cut past a wall", R"({"...", ".#.", "..."})", {1, 2}, {2, 3}, false, "1,3 2,3"},
      {"no corner cut past a missing cell", R"({"...", ". .", "..."})", {1, 2}, {2, 3}, false, "1,3 2,3"},
      {"wall detour", R"({"..#..", "..#..", "..#..", "..#..", "....."})", {1, 1}, {5, 1}, false, "2,2 2,5 4,5 5,4 5,1"},
      {"wall detour in four-neighbour mode", R"({".#.", ".#.", "..."})", {1, 1}, {3, 1}, true, "1,2 1,3 2,3 3,3 3,2 3,1"},
      {"one step holds only the end", kOpen5, {2, 2}, {3, 2}, false, "3,2"},
      {"two points of one cell: empty", kOpen5, {1.2f, 1.3f}, {1.7f, 1.1f}, false, ""},
      {"equal points", kOpen5, {2, 2}, {2, 2}, false, "nil"},
      {"a closed end", R"({"..c"})", {1, 1}, {3, 1}, false, "nil"},
      {"an unwalkable end", R"({"..#"})", {1, 1}, {3, 1}, false, "nil"},
      {"a missing start", R"({"...."})", {0, 1}, {3, 1}, false, "nil"},
      {"a missing end", R"({"...."})", {1, 1}, {9, 1}, false, "nil"},
      {"no way through", R"({".#."})", {1, 1}, {3, 1}, false, "nil"},
      {"an impassable start still leads away", R"({"#.."})", {1, 1}, {3, 1}, false, "3,1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(c.rows);
    // Set for each case, so the four-neighbour case does not change those after it.
    AStar::onlyCheck4 = c.onlyCheck4;
    EXPECT_EQ(Route(c.from, c.to), c.want);
  }
}

TEST_F(AStarTest, NearestRingCellSkipsTheCentreAndTheZeroRowAndColumn) {
  Load(kOpen5);
  // (-1,-1) is the answer for no cell found; with 0 rings there is nothing to search.
  EXPECT_EQ(AStar::GetNearEndNode({3.5f, 3.5f}, 0), (Vector2{-1, -1}));
  // (3,4), (4,3) and (4,4) are equally near; the first in column-then-row order wins.
  EXPECT_EQ(AStar::GetNearEndNode({3.5f, 3.5f}, 1), (Vector2{3, 4}));
  // The second argument bounds the rings, and the nearest one is tried first. Distance is measured
  // from the point itself: from the truncated cell (3,3), (2,3) would be just as near as (3,4) and
  // come earlier.
  EXPECT_EQ(AStar::GetNearEndNode({3.2f, 3.9f}, 2), (Vector2{3, 4}));

  // Cells at x = 0 or y = 0 are never answers; the next ring is searched.
  state_->DoString(R"(__cells = {{x = 0, y = 1, walkable = true, open = true}, {x = 1, y = 0, walkable = true, open = true},
                                 {x = 1, y = 1, walkable = true, open = true}})");
  AStar::SetNodeList(*state_->FindTable("__cells"));
  // (1,1) is the centre and the other two cells lie on the zero row or column, so nothing is left
  // to answer with.
  EXPECT_EQ(AStar::GetNearEndNode({1, 1}, 3), (Vector2{-1, -1}));
  state_->DoString("__cells[4] = {x = 3, y = 3, walkable = true, open = true}");
  AStar::SetNodeList(*state_->FindTable("__cells"));
  // (3,3) is two cells away from (1,1), so one ring misses it and two reach it.
  EXPECT_EQ(AStar::GetNearEndNode({1, 1}, 1), (Vector2{-1, -1}));
  EXPECT_EQ(AStar::GetNearEndNode({1, 1}, 2), (Vector2{3, 3}));
}

// A failed load is not rolled back: the cells before the bad entry replace the old grid, and those
// after it are never read. That is why (3,3), listed last in some cases, must be missing.
TEST_F(AStarTest, BadListsStopTheLoadAndKeepTheCellsBeforeIt) {
  struct Case {
    const char* name;
    const char* list;
    const char* error;
    std::size_t kept;
    Vector2 first;
  };
  const Case cases[] = {
      {"a duplicate key", "{{x = 1, y = 1}, {x = 2, y = 2}, {x = 1, y = 1}, {x = 3, y = 3}}", "key 1001 of an earlier cell", 2, {1, 1}},
      {"a colliding key", "{{x = 2, y = 0}, {x = 1, y = 1000}}", "key 2000", 1, {2, 0}},
      {"an entry that is no table", "{{x = 1, y = 1}, 5, {x = 3, y = 3}}", "entry 2 is not a cell table", 1, {1, 1}},
      {"a number outside 32 bits", "{{x = 1, y = 1}, {x = 1e10, y = 1}}", "no 32-bit integer", 1, {1, 1}},
      {"NaN", "{{x = 1, y = 1}, {x = 0/0, y = 1}}", "no 32-bit integer", 1, {1, 1}},
      {"a text for a number", "{{x = 1, y = 1}, {x = 'one', y = 1}}", "not a number", 1, {1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The message is built only on failure, where it loads the same list again and so leaves the
    // same cells for the checks below.
    EXPECT_NE(LoadError(c.list).find(c.error), std::string::npos) << LoadError(c.list);
    EXPECT_EQ(AStar::CellCount(), c.kept);
    // These cells have neither walkable nor open set, so IsValid tells that a cell exists, not
    // that it can be passed.
    EXPECT_TRUE(AStar::IsValid(c.first));
    EXPECT_FALSE(AStar::IsValid({3, 3}));
  }
}

// Cell fields are rounded while points are truncated: 2.5 becomes 2 and 3.5 becomes 4, so the cell
// is (2,4). Rounding halves up would have made it (3,4).
TEST_F(AStarTest, FieldsReadFromTheTableRoundHalvesToEven) {
  AStar::SetNodeList(Table("{{x = 2.5, y = 3.5, area = 6.5, walkable = true}}"));
  EXPECT_TRUE(AStar::IsValid({2, 4}));
  EXPECT_EQ(AStar::CellCount(), 1u);
}

TEST_F(AStarTest, RefreshesRereadPassabilityFromTheTables) {
  state_->DoString(R"(__cells = grid({"a.a", "..."}))");
  AStar::SetNodeList(*state_->FindTable("__cells"));
  EXPECT_TRUE(AStar::IsValid({2, 1}));
  // Close every cell in the script; only the area-7 cells (1,1) and (3,1) see it.
  state_->DoString("for _, c in ipairs(__cells) do c.open = false end");
  // Cells keep the passability last read from their tables, so the script's change stays unseen
  // until a refresh names the cell or its area.
  AStar::RereshArea(7);
  EXPECT_EQ(Route({1, 2}, {3, 1}), "nil") << "(3,1) is closed now";
  EXPECT_EQ(Route({1, 2}, {3, 2}), "3,2") << "row 2 keeps its earlier state";
  EXPECT_TRUE(AStar::IsValid({1, 1})) << "an impassable cell still exists";
  // The point truncates to (3,2), so only that cell is read again.
  AStar::RefreshNode({3.5f, 2.5f});
  EXPECT_EQ(Route({1, 2}, {3, 2}), "nil");
  // The list runs row by row, so entry 6 is the third cell of row 2. The route then passes (2,2),
  // which is closed in the script but was never refreshed.
  state_->DoString("__cells[6].open = true");  // (3,2)
  AStar::RefreshNode({3, 2});
  EXPECT_EQ(Route({1, 2}, {3, 2}), "3,2");
}

// Walks back and forth over the same nodes. The cost at the end must stay at 8 steps of 10 each;
// costs carried over from an earlier walk would make it grow.
TEST_F(AStarTest, AThousandWalksKeepTheCostsBounded) {
  Load(kOpen5);
  AStar::onlyCheck4 = true;
  for (int walk = 0; walk < 1000; ++walk) {
    const Vector2 from = walk % 2 == 0 ? Vector2{1, 1} : Vector2{5, 5};
    const Vector2 to = walk % 2 == 0 ? Vector2{5, 5} : Vector2{1, 1};
    std::optional<std::vector<const Node*>> route = AStar::FindRoute(from, to);
    ASSERT_TRUE(route);
    ASSERT_EQ(route->size(), 8u);
    ASSERT_EQ(route->back()->g, 80) << "walk " << walk;
  }
}

// Of the 300 nodes released, 200 stay idle, whatever earlier tests left behind, because the pool
// is capped. Loading three cells then takes three of them, leaving 197.
TEST_F(AStarTest, EmptyingALargeGridKeepsTwoHundredNodesForReuse) {
  Load(R"({string.rep(".", 300)})");
  EXPECT_EQ(AStar::CellCount(), 300u);
  AStar::SetNodeList({});
  EXPECT_EQ(AStar::IdleNodeCount(), 200);
  Load(R"({"..."})");
  EXPECT_EQ(AStar::IdleNodeCount(), 197);
}

}  // namespace
}  // namespace kova
