// The fixture of the list tests: the render Lua fixture (its recording "ItemRender" class) and a
// maker of a CList of a given view size, columns and gaps over an item template "Item" (a
// 300 x 100 CBaseRender, centred pivot, kept inactive as a template asset), plus script data
// {id = i} for i = 0..n-1.
#pragma once

#include <string>

#include "platform/ui.h"
#include "tests/uikit/render/render_lua_fixture.h"
#include "uikit/list/c_list.h"

namespace kova::testing {

class ListFixture : public RenderLuaFixture {
 protected:
  struct Layout {
    platform::Vector2 view{300, 500};
    int columns = 1;
    platform::Vector2 pad{0, 10};
    platform::Vector2 itemSize{300, 100};
  };

  CList* MakeList(const Layout& layout, bool scriptClass = true) {
    platform::RectTransform* rect = MakeRect("List", canvas->transform(), layout.view);
    rect->gameObject()->SetActive(false);
    auto* mask = rect->gameObject()->AddComponent<platform::RectMask2D>();
    rect->gameObject()->AddComponent<platform::Image>();  // what drags hit
    platform::RectTransform* content = MakeRect("Content", rect, {10, 10});
    auto* list = rect->gameObject()->AddComponent<CList>();
    list->SetContent(content);
    list->SetHorizontal(layout.columns == 0);
    list->SetVertical(layout.columns != 0);
    list->SetMovementType(platform::ScrollRect::MovementType::Clamped);
    list->SetInertia(false);
    list->mask = mask;
    list->columns = layout.columns;
    list->pad = layout.pad;
    list->renderPrefab = MakeTemplate(layout.itemSize);
    if (scriptClass) list->SetLuaItemRender(Eval<platform::LuaTable>("ItemRender"));
    rect->gameObject()->SetActive(true);
    return list;
  }
  CBaseRender* MakeTemplate(platform::Vector2 size) {
    platform::GameObject* prefab = ToolkitHost::MakePrefab("Item");
    auto* rect = prefab->AddComponent<platform::RectTransform>();
    rect->SetSizeDelta(size);
    return prefab->AddComponent<CBaseRender>();
  }
  // Script data {id = 0} .. {id = n-1}, kept in the global `items`.
  platform::LuaTable Items(int n) {
    Run("items = {} for i = 0, " + std::to_string(n - 1) + " do items[#items + 1] = {id = i} end");
    return Eval<platform::LuaTable>("items");
  }
  // Data indices of the drawn renders (their views' Index), in pool order.
  static std::vector<int> Drawn(const CList& list) {
    std::vector<int> indices;
    for (const auto& r : list.DrawingRenders()) indices.push_back(r->Render()->Index);
    return indices;
  }
};

}  // namespace kova::testing
