// A carousel driven from a script as a game screen drives one: a Lua render class with an
// option table, a data table with more items than places, and the three handlers.
#include "uikit/lua/hoop_binder.h"

#include <gtest/gtest.h>

#include "tests/uikit/render/render_lua_fixture.h"
#include "uikit/hoop/c_hoop.h"

namespace kova {
namespace {

class HoopBinderTest : public testing::RenderLuaFixture {
 protected:
  void SetUp() override {
    RenderLuaFixture::SetUp();
    BindHoops(L());
    platform::RectTransform* rect = MakeRect("Hoop", canvas->transform(), {600, 300});
    hoop = rect->gameObject()->AddComponent<CHoop>();
    hoop->content = MakeRect("Content", rect, {600, 300});
    // The ring clones this card for its places. Its width of 90 is what the script later reads as
    // ItemWidth.
    platform::GameObject* prefab = testing::ToolkitHost::MakePrefab("Card");
    prefab->AddComponent<platform::RectTransform>()->SetSizeDelta({90, 120});
    hoop->itemRenderPrefab = prefab->AddComponent<CBaseRender>();
    Run("function __with(h) hoop = h end");
    state().FindFunction("__with")->Call(hoop);
  }
  void TearDown() override {
    // The script's reference goes first, while the Lua state and the carousel are both still
    // there; the base tear-down follows.
    Run("hoop = nil");
    RenderLuaFixture::TearDown();
  }

  CHoop* hoop = nullptr;
};

TEST_F(HoopBinderTest, AScriptFillsTheRingAndHearsItsHandlers) {
  // The render class, its options and the handlers are all set before the data, because assigning
  // the data builds the renders at once, with no frame in between.
  Run(R"(
    items = {}
    for i = 0, 5 do items[#items + 1] = {id = i} end
    centred, selected, changed = {}, {}, {}
    hoop.maxShowNum = 3
    hoop.LuaItemRenderOption = {tag = "ring"}
    hoop.LuaItemRender = ItemRender
    hoop:AddOnCenter(function(d) centred[#centred + 1] = d.id end)
    hoop:AddSelect(function(d) selected[#selected + 1] = d.id end)
    hoop:AddOnCenterChange(function(d) changed[#changed + 1] = d.id end)
    hoop.LuaDataProvider = items
  )");
  // Three places for six items: the middle one takes item 0, its neighbours take item 1 and,
  // wrapping round the end, item 5. Each render is created with the option's tag, given its
  // object, then its data.
  EXPECT_EQ(TakeCalls(),
            "new:ring setObj:Card(Clone) setData:0 new:ring setObj:Card(Clone) setData:1 new:ring setObj:Card(Clone) "
            "setData:5");
  EXPECT_EQ(Eval<int>("#hoop.DataProvider"), 6);
  EXPECT_FLOAT_EQ(Eval<float>("hoop.ItemWidth"), 90);
  Run("hoop:GotoIndex(1)");
  // The centre handler has heard only the item jumped to; filling the ring did not call it.
  EXPECT_EQ(Eval<std::string>("table.concat(centred, ',')"), "1");
  // The change handler's record holds 0, the item in the middle before the jump, not the 1 that
  // arrived.
  EXPECT_EQ(Eval<std::string>("table.concat(changed, ',')"), "0");
  // Index 3 exists in the six-item data, yet the jump raises an error, so being within the data is
  // not enough for GotoIndex.
  EXPECT_NE(ErrorOf("hoop:GotoIndex(3)"), "");
  // The jump back to 0 would add to `changed` if the handler were still attached; the list staying
  // at a single "0" proves the removal.
  Run("hoop:ClearOnCenterChange() hoop:GotoIndex(0)");
  EXPECT_EQ(Eval<std::string>("table.concat(changed, ',')"), "0");
  EXPECT_EQ(Eval<int>("CHoop.HoopMode.FreeDrag"), 1);
  Run("hoop.hoopMode = CHoop.HoopMode.FreeDrag");
  EXPECT_EQ(hoop->hoopMode, CHoop::HoopMode::FreeDrag);
}

}  // namespace
}  // namespace kova
