/*
 * Registers the combo box family with a Lua state so that scripts can drive it by name. The chains
 * hand over member pointers under string keys: properties go through accessor functions, fields
 * give direct access to the member.
 */
#include "uikit/lua/combo_binder.h"

#include "platform/lua.h"
#include "uikit/combo/c_combo_box.h"
#include "uikit/combo/c_select.h"
#include "uikit/combo/combo_box_base_vo.h"
#include "uikit/lua/script_pointer.h"

namespace kova {

namespace lua = platform::lua;

void BindCombos(lua_State* L) {
  // A script assignment to a property runs its setter, while one to a field such as duration runs
  // no CComboBox setter. OnButtonClick goes through the script pointer adapter, whereas
  // OnListSelect is bound directly.
  lua::Class<CComboBox, platform::Behaviour>(L, "CComboBox")
      .Property("Pos", &CComboBox::Pos, &CComboBox::SetPos)
      .Property("Text", &CComboBox::Text, &CComboBox::SetText)
      .Property("SelectIndex", &CComboBox::SelectIndex, &CComboBox::SetSelectIndex)
      .Property("LuaItemRender", &CComboBox::LuaItemRender, &CComboBox::SetLuaItemRender)
      .Property("LuaDataProvider", &CComboBox::LuaDataProvider, &CComboBox::SetLuaDataProvider)
      .Property("DataProvider", &CComboBox::DataProvider, &CComboBox::SetDataProvider)
      .Method("AddSelect", &CComboBox::AddSelect)
      .Method("RemoveSelect", &CComboBox::RemoveSelect)
      .Method("OnButtonClick", ScriptPointerStep<CComboBox, &CComboBox::OnButtonClick>())
      .Method("OnListSelect", &CComboBox::OnListSelect)
      .Method("Expand", &CComboBox::Expand)
      .Method("Shink", &CComboBox::Shink)
      .Method("Close", &CComboBox::Close)
      .Method("OnTweenComplete", &CComboBox::OnTweenComplete)
      .Field("button", &CComboBox::button)
      .Field("arrowSprite", &CComboBox::arrowSprite)
      .Field("arrowAngle", &CComboBox::arrowAngle)
      .Field("isFixListHeigth", &CComboBox::isFixListHeigth)
      .Field("list", &CComboBox::list)
      .Field("style", &CComboBox::style)
      .Field("duration", &CComboBox::duration)
      .Field("maxHeight", &CComboBox::maxHeight);
  // The dotted name places the enumeration under the class table, so scripts write
  // CComboBox.Position.Above.
  lua::Enum<CComboBox::Position>(L, "CComboBox.Position",
                                 {{"Above", CComboBox::Position::Above}, {"Below", CComboBox::Position::Below}});
  lua::Enum<CComboBox::ComboStyle>(L, "CComboBox.ComboStyle",
                                   {{"Choose", CComboBox::ComboStyle::Choose}, {"Menu", CComboBox::ComboStyle::Menu}});
  // Of the classes bound here this one alone has a constructor entry, as scripts build these data
  // items themselves.
  lua::Class<ComboBoxBaseVO>(L, "ComboBoxBaseVO").Constructor<>().Field("label", &ComboBoxBaseVO::label);
  // Has UIBehaviour as its base, where CComboBox has Behaviour, so the inherited members come from
  // different registrations.
  lua::Class<CSelect, platform::UIBehaviour>(L, "CSelect")
      .Method("AddSelect", &CSelect::AddSelect)
      .Method("RemoveSelect", &CSelect::RemoveSelect)
      .Field("ignoreChildSelect", &CSelect::ignoreChildSelect);
}

}  // namespace kova
