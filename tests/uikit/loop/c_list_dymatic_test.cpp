// The variable-size layout on a vertical list whose item views a script resized (80, 120 and
// 100 high, gaps of 10, top-left pivots): stacked edge to edge with the gaps, the content as long
// as the stack, and every visible item given its data again after a draw.
#include "uikit/loop/c_list_dymatic.h"

#include <gtest/gtest.h>

#include "tests/uikit/list/list_fixture.h"

namespace kova {
namespace {

class ListDymaticTest : public testing::ListFixture {};

TEST_F(ListDymaticTest, ItemsOfMixedHeightsStackWithTheirGaps) {
  CList* list = MakeList({{300, 500}, 1, {0, 10}, {300, 100}});
  list->renderPrefab->rectTransform()->SetPivot({0, 1});
  auto* dymatic = list->gameObject()->AddComponent<CListDymatic>();
  list->SetLuaDataProvider(Items(3));
  StepFrames(2);
  ASSERT_EQ(list->DrawingRenders().size(), 3u);
  const float heights[] = {80, 120, 100};
  for (int i = 0; i < 3; ++i) list->DrawingRenders()[i]->Render()->SetHeight(heights[i]);
  TakeCalls();
  dymatic->UpdateDrawOnce();
  const float expected[] = {0, -90, -220};
  for (int i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(list->DrawingRenders()[i]->Render()->rectTransform()->anchoredPosition().y, expected[i]) << i;
  }
  EXPECT_FLOAT_EQ(list->content()->rect().height, 320);
  EXPECT_FALSE(list->reuseItem);

  list->DataChanged(true);  // a draw: the visible items get their data again
  EXPECT_NE(TakeCalls().find("setData:0"), std::string::npos);
}

}  // namespace
}  // namespace kova
