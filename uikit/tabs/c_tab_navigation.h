// Tabs bound to pages: each tab index of `tabBars` has one page (a BaseView, bound to a script
// view table or loading its own template); selecting a tab hides the previous page and shows
// the new one, cloned from prefabList (Directly) or loaded by the page (ByLoad). A shielded tab
// shows a mask above the nearest panel instead of its page, and the host's check-open hook may
// refuse a page (it is then neither loaded nor shown). Main thread.
//
// A page that is missing (no page object template under its index, or one that is gone) is
// skipped, never shown through a null. The navigation owns its pages and destroys them with
// itself; `tabBars` must be set before the component wakes (it takes the group's select handler).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/lua.h"
#include "platform/ui.h"
#include "uikit/listener/ui_event_listener.h"
#include "uikit/render/base_view.h"
#include "uikit/tabs/c_tab_group.h"

namespace kova {

namespace uikit {
void RegisterTypes();
}

class CTabNavigation : public platform::Behaviour {
 public:
  enum class BindMode { Directly = 0, ByLoad = 1 };

  CTabNavigation() = default;

  // Index -1 takes the number of pages; an index already used raises
  // InvalidOperationException "当前已经存在index为：<index>的标签,请勿重复添加" before anything is stored.
  void AddView(const platform::LuaTable& luaView, const std::string& assetName, std::int32_t index = -1);
  void AddView(std::unique_ptr<BaseView> view, const std::string& assetName, std::int32_t index = -1);
  void AddTabAndView(std::int32_t index, const std::string& tabName, const platform::LuaTable& view,
                     const std::string& assetName);

  std::int32_t SelectIndex() const { return _selectIndex; }
  void SetSelectIndex(std::int32_t value);
  void SetSelect(std::int32_t index, bool ignoreOnPreSelect, bool ignoreOnSelect);
  void AddSelect(UIEventListener::IntDelegate fun) { _onSelect = std::move(fun); }
  void RemoveSelect() { _onSelect = nullptr; }
  void AddPreSelect(UIEventListener::IntDelegate fun) { _onPreSelect = std::move(fun); }
  void AddDoubleSelect(UIEventListener::IntDelegate fun);
  void RemoveDoubleSelect();

  void SetTabBarLabel(std::int32_t index, const std::string& tabLabel);
  void SetTabBarLabelList(const platform::LuaTable& table);
  // Hides the tab (and its page when it is the selected one); the selection stays.
  void SetVisible(std::int32_t index, bool visible);
  void SetTabBarsVisible(bool visible);
  void SetData(std::int32_t index, const platform::Value& data);
  void ShowRedTip(std::int32_t index, bool visible);
  void ShieldTab(std::int32_t index, bool shield);
  // Selects the selected tab again: both handlers run, the page shows or the mask rises.
  void Refresh();
  platform::RectTransform* SelfTransform();

  // The page of `index` (null when none), its object made first when `loadIfMissing`.
  BaseView* GetView(std::int32_t index, bool loadIfMissing);
  // Whether the selected `index` is shielded; raises or lowers the mask.
  bool CheckShield(std::int32_t index);
  bool CheckOpen(const std::string& key);
  void OnSelect(std::int32_t index) { SetSelectIndex(index); }
  int PageCount() const { return static_cast<int>(_viewList.size()); }

  // Authored on the template.
  BindMode mode = BindMode::ByLoad;
  platform::Ref<CTabGroup> tabBars;
  std::vector<platform::Ref<platform::GameObject>> prefabList;
  platform::Ref<platform::GameObject> shieldMaskPrefab;
  platform::Vector3 shieldMaskPos = {0, -16, 0};

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  friend void uikit::RegisterTypes();
  std::int32_t FreeIndex(std::int32_t index) const;
  void Store(std::unique_ptr<BaseView> view, const std::string& assetName, std::int32_t index);
  bool HasPage(std::int32_t index) const { return index >= 0 && index < PageCount(); }

  platform::Ref<platform::GameObject> _shieldMask;
  std::map<std::int32_t, bool> _shieldDic;
  std::map<std::int32_t, std::string> _assetList;
  std::map<std::int32_t, std::unique_ptr<BaseView>> _viewList;
  std::int32_t _selectIndex = -1;
  UIEventListener::IntDelegate _onSelect;
  UIEventListener::IntDelegate _onPreSelect;
  bool _ignoreOnSelect = false;
  bool _ignoreOnPreSelect = false;
  platform::Ref<platform::RectTransform> _selfTransform;
};

}  // namespace kova
