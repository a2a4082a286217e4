/*
 * Tests CPanel's close button and sorting canvas, and the KovaUIUtil lookups that find a panel
 * from an object below it. The fixture builds a panel with a close button at its centre and
 * activates it once the two are connected. Sorting orders set on the panel are then read back
 * through the panel itself and through the lookups.
 */
#include "uikit/controls/c_panel.h"

#include <gtest/gtest.h>

#include "tests/uikit/support/toolkit_fixture.h"
#include "uikit/util/kova_ui_util.h"

namespace kova {
namespace {

class CPanelTest : public testing::ToolkitFixture {
 protected:
  void SetUp() override {
    ToolkitFixture::SetUp();
    canvas = MakeCanvas();
    platform::RectTransform* rect = MakeRect("Panel", canvas->transform(), {600, 400});
    rect->gameObject()->SetActive(false);
    close = MakeWidget<platform::Image>("Close", rect)->gameObject()->AddComponent<CButton>();
    panel = rect->gameObject()->AddComponent<CPanel>();
    // Connected while the panel is still inactive, so the button is known by the time the panel
    // first becomes active.
    panel->btnClose = close;
    rect->gameObject()->SetActive(true);
    StepFrames(1);
  }

  platform::Canvas* canvas = nullptr;
  CButton* close = nullptr;
  CPanel* panel = nullptr;
};

TEST_F(CPanelTest, TheCloseButtonClosesWithItsOwnSound) {
  int closes = 0;
  panel->AddClose([&] { ++closes; });
  Click(0, {667, 375});
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(host().sounds, std::vector<std::string>{"mainTab"});
  panel->ShowClose(false);
  EXPECT_FALSE(close->gameObject()->activeSelf());
}

TEST_F(CPanelTest, TheSortingCanvasStartsAtZeroOverAnEarlierOrder) {
  auto* own = panel->gameObject()->AddComponent<platform::Canvas>();
  own->SetOverrideSorting(true);
  own->SetSortingOrder(7);
  // The canvas added by hand is adopted, as the next check shows, but its order of 7 gives way to
  // the panel's 0.
  EXPECT_EQ(panel->SortingOrder(), 0);
  EXPECT_EQ(panel->canvas(), own);
  EXPECT_TRUE(own->overrideSorting());
  std::vector<int> changes;
  // Added after that first read, so the handler reports the 12 set below and nothing from the
  // start-up.
  panel->AddSortingOrderChange([&](int order) { changes.push_back(order); });
  panel->SetSortingOrder(12);
  EXPECT_EQ(changes, std::vector<int>{12});
  panel->SetIgnoreReversedGraphics(false);
  EXPECT_FALSE(panel->IgnoreReversedGraphics());
}

TEST_F(CPanelTest, UtilityFindsThePanelAboveAnObject) {
  // Two levels below the panel, so the search has to climb past the row, which has no panel.
  platform::GameObject* deep = MakeRect("Deep", MakeRect("Row", panel->transform()))->gameObject();
  EXPECT_EQ(KovaUIUtil::GetCPanel(deep), panel);
  panel->SetSortingOrder(20);
  EXPECT_EQ(KovaUIUtil::GetCPanelOrder(deep), 20);
  platform::GameObject* outside = MakeRect("Outside", canvas->transform())->gameObject();
  EXPECT_EQ(KovaUIUtil::GetCPanel(outside), nullptr);
  // An object with no panel above it counts as order 0, the same as a panel at its starting order;
  // GetCPanel() tells the two apart. A null object throws instead.
  EXPECT_EQ(KovaUIUtil::GetCPanelOrder(outside), 0);
  EXPECT_THROW(KovaUIUtil::GetCPanel(nullptr), platform::ArgumentNullException);
}

}  // namespace
}  // namespace kova
