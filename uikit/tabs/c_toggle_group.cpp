/*
 * Keeps toggles in an ordered map under integer keys, with one selected key. Awake enters the
 * authored toggles and Add enters clones; both go through Listen, which turns a toggle going on
 * into a SetSelectIndex call, so clicks and code calls share one path. SetSelect raises
 * _ignoreCallBack to mute that listener and the handlers while it runs. Adding, removing or hiding
 * a single toggle leads to Reposition, which recomputes the positions from the map order.
 */
#include "uikit/tabs/c_toggle_group.h"

#include <algorithm>

#include "uikit/agent/kova_ui_agent.h"
#include "uikit/controls/c_check_box.h"
#include "uikit/tabs/c_tab_bar.h"

namespace kova {

using platform::Toggle;

void CToggleGroup::SetSelectIndex(std::int32_t value) {
  Toggle* toggle = Get(value);
  if (toggle == nullptr) return;
  if (value != _selectIndex) {
    // The starting key -1 and a removed key have no toggle, so there may be nothing to turn off.
    if (Toggle* old = Get(_selectIndex)) old->SetIsOn(false);
    // Stored before the new toggle goes on, so code run by that change already sees the new key.
    _selectIndex = value;
    toggle->SetIsOn(true);
    toggle->transform()->SetAsLastSibling();
    if (!_ignoreCallBack) OnSelectChange();
  } else if (!_ignoreCallBack && _onDoubleSelect) {
    _onDoubleSelect(value);
  }
}

void CToggleGroup::SetSelect(std::int32_t index) {
  _ignoreCallBack = true;
  SetSelectIndex(index);
  _ignoreCallBack = false;
}

void CToggleGroup::OnSelectChange() {
  if (_onSelect) _onSelect(_selectIndex);
}

void CToggleGroup::SetTabSound(const std::string& sound) {
  _tabSound = sound;
  for (const auto& [key, toggle] : _toggleIndexDic) {
    if (auto* bar = dynamic_cast<CTabBar*>(toggle.Get())) bar->SetSound(sound);
  }
}

Toggle* CToggleGroup::Get(std::int32_t key) const {
  auto found = _toggleIndexDic.find(key);
  return found == _toggleIndexDic.end() ? nullptr : found->second.Get();
}

Toggle* CToggleGroup::Add(std::int32_t index, const std::string& label) {
  Toggle* toggle = Add(index);
  if (auto* box = dynamic_cast<CCheckBox*>(toggle)) box->SetText(label);
  return toggle;
}

void CToggleGroup::SetLabel(std::int32_t index, const std::string& label) {
  // The cast of a null pointer is null, so a missing key and a toggle that is no check box both
  // end here without effect.
  if (auto* box = dynamic_cast<CCheckBox*>(Get(index))) box->SetText(label);
}

Toggle* CToggleGroup::Add(std::int32_t index) {
  // A negative index takes the map's size as key: with keys 0, 1 and 2 present, the clone gets key
  // 3.
  const std::int32_t key = index < 0 ? static_cast<std::int32_t>(_toggleIndexDic.size()) : index;
  // Comes before the template test, so asking for a present key works without toggleRender.
  if (Toggle* existing = Get(key)) return existing;
  if (!toggleRender) throw platform::InvalidOperationException("CToggleGroup has no toggleRender to clone");
  platform::GameObject* object = platform::Instantiate(*toggleRender->gameObject(), transform());
  // Templates are kept inactive; the clone shows.
  object->SetActive(true);
  auto* toggle = object->GetComponent<Toggle>();
  toggle->SetGroup(this);
  _toggleIndexDic[key] = toggle;
  platform::Transform* t = object->transform();
  t->SetLocalScale({1, 1, 1});
  t->SetLocalPosition({0, 0, 0});
  t->SetLocalRotation(platform::Quaternion::Identity());
  object->SetName(toggleRender->name() + std::to_string(key));
  // Both anchors sit at the parent's top left corner, the origin from which Reposition counts x to
  // the right and y downwards as negative values.
  if (auto* rect = dynamic_cast<platform::RectTransform*>(t)) {
    rect->SetAnchorMin({0, 1});
    rect->SetAnchorMax({0, 1});
  }
  Reposition();
  // There is no edit mode here: a clone always listens (and is not one of toggleList).
  Listen(toggle, key);
  return toggle;
}

void CToggleGroup::Remove(Toggle* toggle) {
  for (const auto& [key, value] : _toggleIndexDic) {
    if (value.Get() == toggle) {
      // The erase inside this call invalidates the loop's iterator, so the loop must end right
      // after it. The key is passed by value and outlives the map entry.
      Remove(key);
      return;
    }
  }
}

void CToggleGroup::Remove(std::int32_t index) {
  Toggle* toggle = Get(index);
  if (toggle == nullptr) return;
  _toggleIndexDic.erase(index);
  std::erase_if(toggleList, [toggle](const platform::Ref<Toggle>& t) { return t.Get() == toggle; });
  // Listeners go before the object does, so a late change of the toggle no longer reaches
  // SetSelectIndex.
  toggle->onValueChanged().RemoveAllListeners();
  DestroyToggle(toggle);
  Reposition();
}

void CToggleGroup::RemoveAll() {
  for (const auto& [key, toggle] : _toggleIndexDic) {
    if (toggle) DestroyToggle(toggle.Get());
  }
  _toggleIndexDic.clear();
  toggleList.clear();
}

void CToggleGroup::DestroyToggle(Toggle* toggle) {
  if (KovaUIAgent::IsEditorMode) {
    platform::Object::DestroyImmediate(toggle->gameObject());
  } else {
    platform::Object::Destroy(toggle->gameObject());
  }
}

void CToggleGroup::SetVisible(std::int32_t index, bool visible) {
  Toggle* toggle = Get(index);
  if (toggle == nullptr || toggle->gameObject()->activeSelf() == visible) return;
  toggle->gameObject()->SetActive(visible);
  Reposition();
}

platform::RectTransform* CToggleGroup::ToggleRenderTransform() {
  if (!_toggleRenderTransfrm && toggleRender) _toggleRenderTransfrm = toggleRender->GetComponent<platform::RectTransform>();
  return _toggleRenderTransfrm.Get();
}

void CToggleGroup::Reposition() {
  if (!autoLayout) return;
  platform::RectTransform* cell = ToggleRenderTransform();
  if (cell == nullptr) return;
  const float w = cell->rect().width;
  const float h = cell->rect().height;
  // The pivot is offset so that the first cell touches the top left corner. A 100 by 40 cell with
  // pivot (0.5, 0.5) starts at (50, -20); with pad (10, 10) and three columns the next cells are
  // at x 160 and 270, then the row at y -70 begins.
  const float x0 = cell->pivot().x * w;
  float y = (cell->pivot().y - 1) * h;
  float x = x0;
  // The map is ordered by key; i counts every key, hidden ones included.
  std::int32_t i = -1;
  for (const auto& [key, ref] : _toggleIndexDic) {
    ++i;
    Toggle* toggle = ref.Get();
    if (toggle == nullptr || !toggle->gameObject()->activeSelf()) continue;
    toggle->GetComponent<platform::RectTransform>()->SetAnchoredPosition({x, y});
    if (columns == 1) {
      y -= h + pad.y;
    } else if (columns <= 0) {
      // Zero and negative column counts are taken here, before the modulo below could divide by
      // zero.
      x += w + pad.x;
    } else if (i % columns == columns - 1) {
      x = x0;
      y -= h + pad.y;
    } else {
      x += w + pad.x;
    }
  }
}

void CToggleGroup::Listen(Toggle* toggle, std::int32_t key) {
  platform::Ref<CToggleGroup> self(this);
  toggle->onValueChanged().AddListener([self, key](bool on) {
    // Going off is ignored: when the selection moves, the old toggle reports off and must not
    // select itself again.
    if (on && self && !self->_ignoreCallBack) self->SetSelectIndex(key);
  });
}

void CToggleGroup::Awake() {
  ToggleGroup::Awake();
  for (Toggle* toggle : toggles()) toggle->SetIsOn(false);
  for (std::size_t p = 0; p < toggleList.size(); ++p) {
    Toggle* toggle = toggleList[p].Get();
    // An empty slot still uses up its position: a list of A, null, C gives the keys 0 and 2.
    if (toggle == nullptr) continue;
    const auto key = static_cast<std::int32_t>(p);
    _toggleIndexDic[key] = toggle;
    Listen(toggle, key);
  }
}

void CToggleGroup::OnDestroy() {
  ToggleGroup::OnDestroy();
  toggleRender = nullptr;
  _toggleRenderTransfrm = nullptr;
  _toggleIndexDic.clear();
  toggleList.clear();
  _onSelect = nullptr;
  _onDoubleSelect = nullptr;
  KovaUIAgent::Dispose(this);
}

}  // namespace kova
