/*
 * Binds tab indexes to pages and carries out the switch between them. Clicks arrive through the
 * handler installed in Awake and, like calls from code, end in SetSelectIndex, which hides the old
 * page, records the index, asks CheckShield and CheckOpen, and lets GetView create the page's
 * object on first need. The page, asset name and shield maps share the tab index as their key.
 * ShieldTab and Refresh run the same selection again when the shield of the shown tab changes.
 */
#include "uikit/tabs/c_tab_navigation.h"

#include "uikit/agent/kova_ui_agent.h"
#include "uikit/util/kova_ui_util.h"

namespace kova {

std::int32_t CTabNavigation::FreeIndex(std::int32_t index) const {
  // With pages 0 and 1 stored, −1 becomes 2. With pages 0 and 2 stored it also becomes 2, which is
  // taken, so the call raises.
  const std::int32_t key = index == -1 ? PageCount() : index;
  if (_viewList.contains(key)) {
    throw platform::InvalidOperationException("当前已经存在index为：" + std::to_string(key) + "的标签,请勿重复添加");
  }
  return key;
}

void CTabNavigation::Store(std::unique_ptr<BaseView> view, const std::string& assetName, std::int32_t index) {
  view->SetParentTransfrom(transform());
  _viewList[index] = std::move(view);
  _assetList[index] = assetName;
}

void CTabNavigation::AddView(const platform::LuaTable& luaView, const std::string& assetName, std::int32_t index) {
  // Resolved before the page is built, so a duplicate index raises without binding the script
  // table.
  const std::int32_t key = FreeIndex(index);
  auto view = std::make_unique<BaseView>();
  view->BindLuaView(luaView);
  Store(std::move(view), assetName, key);
}

void CTabNavigation::AddView(std::unique_ptr<BaseView> view, const std::string& assetName, std::int32_t index) {
  if (!view) throw platform::ArgumentNullException("The page is null", "view");
  // The page is owned by this call from the start: if the index is taken, it is destroyed as the
  // exception leaves.
  Store(std::move(view), assetName, FreeIndex(index));
}

void CTabNavigation::AddTabAndView(std::int32_t index, const std::string& tabName, const platform::LuaTable& view,
                                   const std::string& assetName) {
  // The page goes first, so a duplicate index raises before a tab button is added.
  AddView(view, assetName, index);
  if (tabBars) tabBars->Add(index, tabName);
}

void CTabNavigation::SetSelectIndex(std::int32_t value) {
  // An index without a page changes nothing: the old page stays visible and no handler runs.
  if (!_viewList.contains(value)) return;
  if (BaseView* old = GetView(_selectIndex, false)) old->SetActive(false);
  // Must be set before CheckShield, which answers false for any index other than the selected one.
  _selectIndex = value;
  if (tabBars) tabBars->SetSelect(value);
  // Runs before the page's object is created or shown, so the handler can still prepare what the
  // page needs.
  if (_onPreSelect && !_ignoreOnPreSelect) _onPreSelect(value);
  if (!CheckShield(value)) {
    BaseView* page = GetView(value, false);
    // Asked with the page as it stands, before GetView may load it, so a refused page costs no
    // load.
    if (page == nullptr || CheckOpen(page->LuaViewName())) {
      page = GetView(value, true);
      if (page != nullptr) page->SetActive(true);
    }
  }
  // Runs for a shielded or refused page too; it reports the selection, not that a page became
  // visible.
  if (_onSelect && !_ignoreOnSelect) _onSelect(value);
}

void CTabNavigation::SetSelect(std::int32_t index, bool ignoreOnPreSelect, bool ignoreOnSelect) {
  _ignoreOnPreSelect = ignoreOnPreSelect;
  _ignoreOnSelect = ignoreOnSelect;
  SetSelectIndex(index);
  // Cleared again so that later tab clicks, which come in through OnSelect, reach both handlers.
  _ignoreOnPreSelect = false;
  _ignoreOnSelect = false;
}

void CTabNavigation::AddDoubleSelect(UIEventListener::IntDelegate fun) {
  if (tabBars) tabBars->AddDoubleSelect(std::move(fun));
}

void CTabNavigation::RemoveDoubleSelect() {
  if (tabBars) tabBars->RemoveDoubleSelect();
}

BaseView* CTabNavigation::GetView(std::int32_t index, bool loadIfMissing) {
  auto found = _viewList.find(index);
  if (found == _viewList.end()) return nullptr;
  BaseView* page = found->second.get();
  // A page that has its object or is still loading is returned as it is, which prevents a second
  // load when its tab is selected again meanwhile.
  if (page == nullptr || !loadIfMissing || page->MyObj() != nullptr || page->IsLoadingPrefab()) return page;
  if (mode == BindMode::ByLoad) {
    page->LoadPrefab(_assetList[index]);
    return page;
  }
  // Directly: a page without a live template under its index stays without an object.
  const bool listed = index >= 0 && index < static_cast<std::int32_t>(prefabList.size());
  platform::GameObject* prefab = listed ? prefabList[static_cast<std::size_t>(index)].Get() : nullptr;
  if (prefab == nullptr) return page;
  platform::GameObject* clone = platform::Instantiate(*prefab, transform());
  // The clone sits at this object's origin at unit scale, whatever offset and scale the template
  // had.
  clone->transform()->SetLocalPosition({0, 0, 0});
  clone->transform()->SetLocalScale({1, 1, 1});
  page->SetMyObj(clone);
  return page;
}

// Only the selected tab may move the mask; for another index the answer is false and the mask
// stays as it was. The mask is created the first time a selected tab is shielded, then reused by
// all tabs.
bool CTabNavigation::CheckShield(std::int32_t index) {
  auto stored = _shieldDic.find(index);
  const bool shield = stored != _shieldDic.end() && stored->second;
  if (index != _selectIndex) return false;
  if (shield && !_shieldMask && shieldMaskPrefab) {
    platform::GameObject* mask = platform::Instantiate(*shieldMaskPrefab, transform());
    mask->transform()->SetLocalScale({1, 1, 1});
    mask->transform()->SetLocalRotation(platform::Quaternion::Identity());
    mask->transform()->SetLocalPosition(shieldMaskPos);
    _shieldMask = mask;
  }
  // Without a mask object the stored flag alone decides, so a shielded page is held back even when
  // no mask prefab is set.
  if (!_shieldMask) return shield;
  _shieldMask->SetActive(shield);
  if (!shield) return false;
  if (auto* canvas = _shieldMask->GetComponent<platform::Canvas>()) {
    // Computed each time the mask rises, so it follows a panel whose order has changed: a panel
    // order of 100 gives 601.
    canvas->SetSortingOrder(KovaUIUtil::GetCPanelOrder(gameObject()) + 501);
  }
  return true;
}

// The old flag is read before it is overwritten. Shielding the selected tab turns false into true
// and refreshes it, while repeating the same value there does not. Shielding an unselected tab for
// the first time only stores the flag, which takes effect when that tab is selected.
void CTabNavigation::ShieldTab(std::int32_t index, bool shield) {
  auto stored = _shieldDic.find(index);
  const bool old = stored != _shieldDic.end() && stored->second;
  _shieldDic[index] = shield;
  if (old != CheckShield(index)) Refresh();
}

void CTabNavigation::Refresh() {
  const std::int32_t index = _selectIndex;
  // No page is stored under −1, so SetSelectIndex skips its hiding step. If nothing was selected,
  // it receives −1, returns early and the selection stays empty.
  _selectIndex = -1;
  SetSelectIndex(index);
}

bool CTabNavigation::CheckOpen(const std::string& key) { return KovaUIAgent::CheckOpen(key, this); }

void CTabNavigation::SetTabBarLabel(std::int32_t index, const std::string& tabLabel) {
  if (index >= 0 && tabBars) tabBars->SetTabBarLabel(index, tabLabel);
}

void CTabNavigation::SetTabBarLabelList(const platform::LuaTable& table) {
  const platform::Value::List list = table.ToList();
  if (!list.empty() && tabBars) tabBars->SetTabBarLabelList(list);
}

void CTabNavigation::SetVisible(std::int32_t index, bool visible) {
  // Accepts 0 up to the page count minus one: with three pages, −1 and 3 are ignored.
  if (!HasPage(index)) return;
  if (tabBars) tabBars->SetVisible(index, visible);
  if (index == _selectIndex && !visible) {
    if (BaseView* page = GetView(index, false)) page->SetActive(false);
  }
}

void CTabNavigation::SetTabBarsVisible(bool visible) {
  if (tabBars) tabBars->gameObject()->SetActive(visible);
}

void CTabNavigation::SetData(std::int32_t index, const platform::Value& data) {
  if (!HasPage(index)) return;
  // Looked up without loading, so handing over data never creates the page's object.
  if (BaseView* page = GetView(index, false)) page->SetData(data);
}

void CTabNavigation::ShowRedTip(std::int32_t index, bool visible) {
  if (tabBars) tabBars->ShowRedTip(index, visible);
}

platform::RectTransform* CTabNavigation::SelfTransform() {
  if (!_selfTransform) _selfTransform = GetComponent<platform::RectTransform>();
  return _selfTransform.Get();
}

void CTabNavigation::Awake() {
  Behaviour::Awake();
  if (!tabBars) return;
  // The group may keep this handler longer than the navigation lives. The reference is tested on
  // each call, where a captured plain pointer would dangle.
  platform::Ref<CTabNavigation> self(this);
  tabBars->AddSelect([self](std::int32_t index) {
    if (self) self->OnSelect(index);
  });
}

void CTabNavigation::OnDestroy() {
  Behaviour::OnDestroy();
  tabBars = nullptr;
  prefabList.clear();
  _assetList.clear();
  // Every page gives its script references back, even when one release fails.
  std::exception_ptr first;
  for (auto& [index, page] : _viewList) {
    try {
      if (page) page->OnDestroy();
    } catch (...) {
      if (!first) first = std::current_exception();
    }
  }
  _viewList.clear();
  KovaUIAgent::Dispose(this);
  // Raised only after the pages are freed and Dispose has run, so a failing page cannot cut the
  // teardown short. If several pages fail, only the first exception comes out.
  if (first) std::rethrow_exception(first);
}

}  // namespace kova
