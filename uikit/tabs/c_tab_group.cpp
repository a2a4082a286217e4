/*
 * Applies badge and label changes to the placed tabs by position. Lookups go through PlacedBar,
 * which answers null for a position out of range or a toggle that is not a tab bar, and the
 * callers then do nothing.
 */
#include "uikit/tabs/c_tab_group.h"

#include "uikit/tabs/c_tab_bar.h"

namespace kova {

CTabBar* CTabGroup::PlacedBar(std::int32_t index) const {
  if (index < 0 || index >= static_cast<std::int32_t>(toggleList.size())) return nullptr;
  return dynamic_cast<CTabBar*>(toggleList[static_cast<std::size_t>(index)].Get());
}

void CTabGroup::ShowRedTip(std::int32_t index, bool visible) {
  if (CTabBar* bar = PlacedBar(index)) bar->ShowRedTip(visible);
}

void CTabGroup::SetTabBarLabel(std::int32_t index, const std::string& tabLabel) {
  if (CTabBar* bar = PlacedBar(index)) bar->SetTabBarLabel(tabLabel);
}

void CTabGroup::SetTabBarLabelList(const std::vector<platform::Value>& list) {
  // An empty list leaves the labels as they are and raises nothing.
  if (list.empty()) return;
  for (std::size_t p = 0; p < toggleList.size(); ++p) {
    // With three placed tabs and two labels, tabs 0 and 1 are labelled before position 2 raises.
    // Labels beyond the last tab are ignored.
    if (p >= list.size()) {
      throw platform::ArgumentOutOfRangeException("The label list is shorter than the placed tabs", "list");
    }
    const platform::Value& entry = list[p];
    SetTabBarLabel(static_cast<std::int32_t>(p), entry.Is<std::string>() ? entry.AsString() : std::string());
  }
}

}  // namespace kova
