// CTree: selection by row index, row presses, path selection across levels, jumps and drags.
#include <algorithm>

#include "uikit/tree/c_tree.h"
#include "uikit/util/lua_array.h"

namespace kova {

using platform::GameObject;
using platform::PointerEventData;
using platform::Value;

// Created empty on first use. The reference is the live list: editing it directly changes neither
// `selectIndexDic`, which IsSelected reads, nor the views.
std::vector<int>& CTree::SelectList() {
  if (!hasSelectList) hasSelectList.emplace();
  return *hasSelectList;
}

// Walks a copy of the old list, because each SetRenderSelect may run a handler that reaches the
// live one. Going from {1, 2} to {3, 4} reports 2 off, 1 off, 4 on, 3 on. During the first pass
// SelectList still holds the old entries.
void CTree::SetSelectList(std::vector<int> value) {
  const std::vector<int> previous = SelectList();
  for (auto it = previous.rbegin(); it != previous.rend(); ++it) SetRenderSelect(*it, false);
  hasSelectList = std::move(value);
  for (auto it = hasSelectList->rbegin(); it != hasSelectList->rend(); ++it) SetRenderSelect(*it, true);
}

int CTree::SelectIndex() {
  const std::vector<int>& list = SelectList();
  return list.empty() ? -1 : list.front();
}

// Compares with the first entry only: with {2, 5} selected, setting 2 changes nothing and 5 stays
// selected, while setting 5 leaves {5}.
void CTree::SetSelectIndex(int value) {
  if (value != SelectIndex()) SetSelectList({value});
}

bool CTree::IsSelected(int index) const {
  auto found = selectIndexDic.find(index);
  return found != selectIndexDic.end() && found->second;
}

void CTree::AppendSelect(int index) {
  if (IsSelected(index)) return;
  SelectList().push_back(index);
  SetRenderSelect(index, true);
}

void CTree::DeSelect(int index) {
  if (!IsSelected(index)) return;
  std::vector<int>& list = SelectList();
  if (auto found = std::find(list.begin(), list.end(), index); found != list.end()) list.erase(found);
  SetRenderSelect(index, false);
}

// The list and the map are emptied together, since SelectIndex reads one and IsSelected the other.
void CTree::ClearSelect() {
  SelectList().clear();
  selectIndexDic.clear();
  for (auto it = renderIndexDic.rbegin(); it != renderIndexDic.rend(); ++it) RemoveChildTree(*it->second);
}

// The state is stored first, so a row that is not drawn still counts as selected. Deselecting has
// no range check: an index that the current data no longer holds can still be turned off.
void CTree::SetRenderSelect(int index, bool value) {
  selectIndexDic[index] = value;
  if (TreeRender* row = RenderAt(index); row != nullptr && row->Render() != nullptr) row->Render()->SetSelect(value);
  if (value) {
    if (!_onSelect) return;
    if (index < 0 || index >= DataCount()) throw platform::IndexOutOfRangeException("No tree row data at this index");
    _onSelect(index, level, dataProvider[static_cast<std::size_t>(index)]);
  } else if (_onDeSelect) {
    _onDeSelect(index);
  }
}

void CTree::CallSelectFunc(int index, int level, const Value& data) {
  if (_onSelect) _onSelect(index, level, data);
}

// ---- presses and paths ----

void CTree::OnRenderClick(PointerEventData& eventData) {
  // Lowered first: a press that fails must not leave the next one marked as a path step.
  const bool pathStep = _doSelectTag;
  _doSelectTag = false;
  GameObject* pressed = eventData.pointerPress();
  CBaseRender* view = pressed != nullptr ? pressed->GetComponent<CBaseRender>() : nullptr;
  if (view == nullptr) return;
  TreeRender* row = RenderAt(view->Index);
  if (row == nullptr) return;
  const int index = view->Index;
  if (row->IsShowChildTree()) {
    // A path never gets here with an open row (DoSelect continues in its level instead).
    if (!pathStep) RemoveChildTree(*row);
  } else {
    // Folding happens only when a closed row is pressed. The loop includes that row: if it was
    // selected, it is deselected here and selected again below, whereas without `autoFold` the
    // same press would leave it deselected.
    if (autoFold) {
      for (auto it = renderIndexDic.rbegin(); it != renderIndexDic.rend(); ++it) {
        RemoveChildTree(*it->second);
        DeSelect(it->first);
      }
    }
    // Comes before the selection toggle, so a row with missing child keys throws here and is not
    // selected.
    DrawChildTree(*row);
  }
  if (IsSelected(index)) {
    DeSelect(index);
  } else {
    AppendSelect(index);
    RememberChildInParent(index);
  }
}

// Leaves the pressed index as a one-entry path on the parent row that owns this level and clears
// the paths of its sibling rows. Pressing row 4 in the level under parent row 2 gives row 2 the
// path {4} and the other rows none.
void CTree::RememberChildInParent(int index) {
  if (!parentTree || !parentRender) return;
  const int owner = parentRender->Index;
  for (const auto& [i, row] : parentTree->renderIndexDic) {
    if (i == owner) {
      row->ChildClickStack = Value::List{Value(static_cast<std::int64_t>(index))};
    } else {
      row->ChildClickStack.reset();
    }
  }
}

void CTree::DoSelect(const platform::LuaTable& path) { DoSelect(ArrayItems(path)); }

// Consumes one entry per level: {2, 0, 1} handles row 2 here and passes {0, 1} to its child level.
// If the row is not in use or has no view, the whole path is dropped.
void CTree::DoSelect(Value::List path) {
  if (path.empty()) return;
  const int k = static_cast<int>(path.front().ToDouble());
  TreeRender* row = RenderAt(k);
  if (row == nullptr || row->Render() == nullptr) return;
  if (row->IsShowChildTree() && row->ChildTree() != nullptr) {
    // The level is already open: the rest of the path continues in it, the row stays selected
    // (inner rows first, as when the level opens at once).
    if (path.size() > 1) row->ChildTree()->DoSelect(Value::List(path.begin() + 1, path.end()));
    if (!IsSelected(k)) {
      AppendSelect(k);
      RememberChildInParent(k);
    }
    return;
  }
  PointerEventData eventData(platform::EventSystem::current());
  eventData.SetPointerPress(row->Render()->gameObject());
  // Stored before the press, because the child level may open within OnRenderClick and needs the
  // remaining path by then.
  if (path.size() > 1) {
    path.erase(path.begin());
    row->ChildClickStack = std::move(path);
  }
  _doSelectTag = true;
  OnRenderClick(eventData);
}

// A row that is not in use returns without running the callback. The position is negated because
// rows lie at negative y: with a pitch of 50 and no open rows, row 3 is at -150 and the scroll
// target is 150.
void CTree::GotoIndex(int index, bool anim, Callback callback) {
  if (RenderAt(index) == nullptr) return;
  const platform::Vector2 p = GetRenderPos(index, {0, 0});
  ScrollTo({-p.x, -p.y}, anim, std::move(callback));
}

// ---- drags ----

void CTree::OnInitializePotentialDrag(PointerEventData& eventData) {
  // The parent repeats this test, so the event climbs to the first level that can drag or has no
  // parent. All four drag handlers must decide alike, or one gesture would be split between
  // levels.
  if (HandsDragsOn()) {
    parentTree->OnInitializePotentialDrag(eventData);
  } else {
    CCanvas::OnInitializePotentialDrag(eventData);
  }
}

void CTree::OnBeginDrag(PointerEventData& eventData) {
  if (HandsDragsOn()) {
    parentTree->OnBeginDrag(eventData);
  } else {
    CCanvas::OnBeginDrag(eventData);
  }
}

void CTree::OnDrag(PointerEventData& eventData) {
  if (HandsDragsOn()) {
    parentTree->OnDrag(eventData);
  } else {
    CCanvas::OnDrag(eventData);
  }
}

void CTree::OnEndDrag(PointerEventData& eventData) {
  if (HandsDragsOn()) {
    parentTree->OnEndDrag(eventData);
  } else {
    CCanvas::OnEndDrag(eventData);
  }
}

}  // namespace kova
