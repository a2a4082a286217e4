// Clones of a list and of a render keep what their templates author: the list's layout, modes
// and item template, a render's backgrounds (inside the clone, its own) and sound.
#include <gtest/gtest.h>

#include "platform/engine.h"
#include "tests/uikit/list/list_fixture.h"
#include "uikit/list/c_list.h"

namespace kova {
namespace {

class ListTemplateTest : public testing::ListFixture {};

// The values differ from the fixture's layout defaults where it has them (one column, gaps of 0
// and 10), so a clone built from those defaults would fail.
TEST_F(ListTemplateTest, AClonedListKeepsItsLayoutAndItemTemplate) {
  // False leaves the script item class unset: the copy is made from authored fields alone.
  CList* list = MakeList({.view = {900, 500}, .columns = 3, .pad = {10, 20}}, false);
  list->leftTop = {5, 6};
  list->dataCountLimit = 40;
  list->dragMode = CList::DragMode::FollowAndAdhere;
  list->reuseItem = false;
  list->scrollSound = "tick";
  platform::GameObject* copy = platform::Instantiate(*list->gameObject(), canvas->transform());
  auto* clone = copy->GetComponent<CList>();
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(clone->columns, 3);
  EXPECT_EQ(clone->pad, platform::Vector2(10, 20));
  EXPECT_EQ(clone->leftTop, platform::Vector2(5, 6));
  EXPECT_EQ(clone->dataCountLimit, 40);
  EXPECT_EQ(clone->dragMode, CList::DragMode::FollowAndAdhere);
  EXPECT_FALSE(clone->reuseItem);
  EXPECT_EQ(clone->scrollSound, "tick");
  // The template is a separate object, not a child of the list, so copying the list must not copy
  // it.
  EXPECT_EQ(clone->renderPrefab.Get(), list->renderPrefab.Get()) << "the item template is shared";
}

TEST_F(ListTemplateTest, AClonedRenderKeepsItsOwnBackgrounds) {
  CBaseRender* render = MakeTemplate({300, 100});
  auto* bg = MakeWidget<CSprite>("SelectBg", render->transform());
  // The background is a child of the render and is copied along with it, so the clone's reference
  // has to move to the copied child.
  render->selectBg = bg;
  render->selectHide = true;
  render->SetSound("tab");
  platform::GameObject* copy = platform::Instantiate(*render->gameObject());
  auto* clone = copy->GetComponent<CBaseRender>();
  ASSERT_NE(clone, nullptr);
  EXPECT_TRUE(clone->selectHide);
  EXPECT_EQ(clone->Sound(), "tab");
  ASSERT_NE(clone->selectBg.Get(), nullptr);
  // Together with the parent check below this rules out a reference that still points into the
  // template, which the null check alone would accept.
  EXPECT_NE(clone->selectBg.Get(), bg);
  EXPECT_EQ(clone->selectBg->transform()->parent(), copy->transform());
}

}  // namespace
}  // namespace kova
