// A list driven from a script the way the game's screens drive one: a Lua render class, a data
// table of a few hundred items, select and adhere handlers, jumps, and real drags on the screen.
#include "uikit/lua/list_binder.h"

#include <gtest/gtest.h>

#include "tests/uikit/list/list_fixture.h"
#include "uikit/lua/scroll_binder.h"

namespace kova {
namespace {

class ListBinderTest : public testing::ListFixture {
 protected:
  void SetUp() override {
    ListFixture::SetUp();
    BindScrollViews(L());
    BindLists(L());
    list = MakeList({}, false);
    Run("function __with(l) list = l end");
    state().FindFunction("__with")->Call(list);
    // The option table and the render class are assigned before the data, so renders can be built
    // from them once items exist. `released` counts release calls across all renders, which lets a
    // test check that none is left behind.
    Run(R"(
      ShopRender = {}
      ShopRender.__index = ShopRender
      function ShopRender.new(option) return setmetatable({option = option}, ShopRender) end
      function ShopRender.setObj(self, obj) self.view = obj:GetComponent("CBaseRender") end
      function ShopRender.setData(self, data) self.view.DefultLabel = data.name end
      function ShopRender.release(self) released = (released or 0) + 1 end
      goods = {}
      for i = 1, 300 do goods[i] = {name = "item" .. i} end
      selected, adhered = {}, {}
      list.LuaItemRenderOption = {kind = "shop"}
      list.LuaItemRender = ShopRender
      list.LuaDataProvider = goods
      list:AddSelect(function(i) selected[#selected + 1] = i end)
      list:AddAdhere(function(i) adhered[#adhered + 1] = i end)
    )");
    // The renders are read only after these frames, which give the list time to lay itself out.
    StepFrames(2);
  }
  void TearDown() override {
    Run("list = nil");
    ListFixture::TearDown();
  }

  CList* list = nullptr;
};

TEST_F(ListBinderTest, AScriptFillsAListAndReadsItsRenders) {
  EXPECT_EQ(Eval<int>("list.DataCount"), 300);
  // Only six renders serve the 300 items; the list creates what its view needs, not one per item.
  EXPECT_EQ(Eval<int>("#list.LuaItemRenders"), 6);
  Run("assert(list.LuaItemRenders[1].option.kind == 'shop')");
  EXPECT_EQ(Eval<std::string>("list.LuaItemRenders[3].view.DefultLabel"), "");  // no label on the template
  EXPECT_EQ(Eval<int>("list:getStartIndex()"), 0);
  // The start index reads 120 straight after the call with no frame stepped, so this form of the
  // jump takes effect immediately.
  Run("list:GotoIndex(120, false)");
  EXPECT_EQ(Eval<int>("list:getStartIndex()"), 120);
  // Assigning the property runs the select handler, just once, and the jump before it reported
  // nothing: the log holds 121 alone.
  Run("list.SelectIndex = 121");
  EXPECT_EQ(Eval<std::string>("table.concat(selected, ',')"), "121");
  EXPECT_TRUE(list->IsSelected(121));
}

TEST_F(ListBinderTest, SyntheticDragsScrollTheListAndKeepThePoolSmall) {
  Run("list.dragMode = CList.DragMode.FollowAndAdhere");
  for (int i = 0; i < 5; ++i) {
    // Each drag moves 360 units up in six steps; the 30 frames after it leave time for the list to
    // come to rest on an item before the next drag begins.
    Drag(0, {667, 200}, {667, 560}, 6);
    StepFrames(30);
  }
  EXPECT_GT(list->getStartIndex(), 5);
  EXPECT_EQ(list->DrawingRenders().size(), 6u) << "the same six renders, re-targeted";
  // One adhere call per drag: a handler firing repeatedly while the list settles would push the
  // count above five.
  EXPECT_EQ(Eval<int>("#adhered"), 5);
  EXPECT_EQ(Eval<int>("adhered[5]"), list->getStartIndex()) << "each drag ends snapped on an item";
  platform::Object::Destroy(list->gameObject());
  // Destroy takes effect with the frame rather than on the call, so the release count is read
  // after one step. It matches the six pooled renders.
  StepFrames(1);
  EXPECT_EQ(Eval<int>("released"), 6);
}

}  // namespace
}  // namespace kova
