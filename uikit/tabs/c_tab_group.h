// The tab buttons of a tab navigation: a toggle group whose toggles are tab bars, with badge and
// label operations that address the tabs placed on the template (toggleList) by position; tabs
// added at run time are reached through CToggleGroup::SetLabel instead. Main thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core.h"
#include "uikit/tabs/c_toggle_group.h"

namespace kova {

class CTabBar;

class CTabGroup : public CToggleGroup {
 public:
  CTabGroup() = default;

  void ShowRedTip(std::int32_t index, bool visible);
  void SetTabBarLabel(std::int32_t index, const std::string& tabLabel);
  // Labels the placed tabs in order; an entry that is not text clears its label. A list
  // shorter than the placed tabs labels those it covers and then raises
  // ArgumentOutOfRangeException.
  void SetTabBarLabelList(const std::vector<platform::Value>& list);

 private:
  CTabBar* PlacedBar(std::int32_t index) const;
};

}  // namespace kova
