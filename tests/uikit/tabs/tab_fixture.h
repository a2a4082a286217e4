// A tab strip on a screen canvas: a 300 x 40 CTabGroup centred on the screen whose tab template
// (an inactive 100 x 40 CTabBar with a label and a badge) is cloned by Add, so tab k's centre
// is at screen (567 + 100k, 375) in one row; and a CTabNavigation over it on the canvas.
#pragma once

#include <string>

#include "platform/ui.h"
#include "tests/uikit/support/toolkit_lua_fixture.h"
#include "uikit/tabs/c_tab_bar.h"
#include "uikit/tabs/c_tab_group.h"
#include "uikit/tabs/c_tab_navigation.h"
#include "uikit/widgets/c_sprite.h"

namespace kova::testing {

class TabFixture : public ToolkitLuaFixture {
 protected:
  void SetUp() override {
    ToolkitLuaFixture::SetUp();
    canvas = MakeCanvas();
    platform::RectTransform* strip = MakeRect("Tabs", canvas->transform(), {300, 40});
    group = strip->gameObject()->AddComponent<CTabGroup>();
    platform::GameObject* tab = ToolkitHost::MakePrefab("Tab");
    auto* rect = tab->AddComponent<platform::RectTransform>();
    rect->SetParent(strip, false);
    rect->SetSizeDelta({100, 40});
    auto* image = tab->AddComponent<platform::Image>();
    auto* bar = tab->AddComponent<CTabBar>();
    bar->SetTargetGraphic(image);
    bar->label = MakeWidget<platform::Text>("Label", rect);
    bar->redTip = MakeWidget<CSprite>("RedTip", rect, {10, 10});
    bar->selectLabelColor = platform::Color{1, 0, 0, 1};
    bar->nomalLabelColor = platform::Color{0.5f, 0.5f, 0.5f, 1};
    bar->selectTipPos = {40, 10};
    bar->normaltTipPos = {30, 5};
    group->toggleRender = bar;
  }

  // A navigation over the group, woken after its fields are set.
  CTabNavigation* MakeNavigation(CTabNavigation::BindMode mode) {
    platform::RectTransform* rect = MakeRect("Navigation", canvas->transform(), {600, 400});
    rect->gameObject()->SetActive(false);
    auto* navigation = rect->gameObject()->AddComponent<CTabNavigation>();
    navigation->mode = mode;
    navigation->tabBars = group;
    rect->gameObject()->SetActive(true);
    return navigation;
  }

  static platform::Vector2 TabCentre(int k) { return {567.0f + 100.0f * static_cast<float>(k), 375}; }

  platform::Canvas* canvas = nullptr;
  CTabGroup* group = nullptr;
};

}  // namespace kova::testing
