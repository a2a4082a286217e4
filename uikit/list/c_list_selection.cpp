// CList's interaction half: selection by data index, item clicks, and the drag modes.
#include <algorithm>
#include <cmath>

#include "platform/console.h"
#include "uikit/list/c_list.h"
#include "uikit/util/kova_ui_util.h"

namespace kova {

using platform::PointerEventData;
using platform::Vector2;

// ---- selection ----

int CList::SelectIndex() { return SelectList().empty() ? -1 : SelectList().front(); }

void CList::SetSelectIndex(int value) {
  if (value != SelectIndex()) SetSelectList({value});
}

std::vector<int>& CList::SelectList() { return selectList; }

void CList::SetSelectList(std::vector<int> value) {
  // Walk a copy: the handlers may read the selection meanwhile.
  const std::vector<int> old = selectList;
  // An index in both lists gets its deselect and later its select event. selectList still holds
  // the old entries while these handlers run.
  for (int entry : old) SetRenderSelect(entry, false);
  selectList = std::move(value);
  if (maxSelectNum > 0 && static_cast<int>(selectList.size()) > maxSelectNum) {
    selectList.resize(static_cast<std::size_t>(maxSelectNum));
  }
  // Copied again, since a handler that changes the selection would invalidate a loop over
  // selectList itself.
  const std::vector<int> now = selectList;
  for (int entry : now) SetRenderSelect(entry, true);
}

void CList::SetLuaSelectList(const platform::LuaTable& value) {
  std::vector<int> list;
  // An empty handle ends as an empty selection, but with deselect events, which ClearSelect does
  // not send.
  if (value) {
    const std::size_t n = value.Length();
    for (std::size_t i = 1; i <= n; ++i) list.push_back(value.GetInt32(platform::Value(static_cast<std::int64_t>(i))));
  }
  SetSelectList(std::move(list));
}

bool CList::IsSelected(int index) const {
  auto found = selectIndexDic.find(index);
  // Deselected indexes stay in the map with false, so finding an entry is not enough.
  return found != selectIndexDic.end() && found->second;
}

void CList::AppendSelect(int index) {
  if (maxSelectNum == 1) {
    SetSelectIndex(index);
    return;
  }
  if (maxSelectNum != 0 && static_cast<int>(selectList.size()) >= maxSelectNum) {
    platform::Console::Warning("可选择数量已达到上限");
    return;
  }
  if (IsSelected(index)) return;
  selectList.push_back(index);
  SetRenderSelect(index, true);
}

void CList::DeSelect(int index) {
  if (!IsSelected(index)) return;
  auto found = std::find(selectList.begin(), selectList.end(), index);
  if (found != selectList.end()) selectList.erase(found);
  SetRenderSelect(index, false);
}

void CList::ClearSelect() {
  selectList.clear();
  selectIndexDic.clear();
}

void CList::SetRenderSelect(int index, bool value) {
  // Stored before anything else: an index without a render has only this state, and ResetRender
  // reads it when the item is drawn.
  selectIndexDic[index] = value;
  auto found = renderIndexDic.find(index);
  if (found != renderIndexDic.end() && needSelectItem) {
    if (CBaseRender* view = found->second->Render()) view->SetSelect(value);
    transform()->SetParent(transform()->parent(), true);
  }
  if (value) {
    if (onSelect) onSelect(index);
  } else if (onDeSelect) {
    onDeSelect(index);
  }
}

void CList::OnRenderClick(PointerEventData& eventData) {
  platform::GameObject* pressed = eventData.pointerPress();
  if (pressed == nullptr || KovaUIUtil::IsMultiTouch()) return;
  auto* view = pressed->GetComponent<CBaseRender>();
  if (view == nullptr) return;
  const int index = view->Index;
  // Tapping item 5 twice with maxSelectNum 1 gives onSelect(5) both times if canReselect1 is set,
  // and otherwise onSelect(5) followed by onDeSelect(5).
  if (!IsSelected(index)) {
    AppendSelect(index);
  } else if (canReselect1 && maxSelectNum == 1) {
    SetRenderSelect(index, true);
  } else {
    DeSelect(index);
  }
}

// ---- drag modes ----

void CList::OnBeginDrag(PointerEventData& eventData) {
  // In Adhere mode beginDragPos is a pointer position and the content does not follow the drag; in
  // the other modes it is a content position. OnEndDrag reads it by mode, so dragMode must not
  // change during a drag.
  if (dragMode == DragMode::Adhere) {
    beginDragPos = eventData.position();
    return;
  }
  CCanvas::OnBeginDrag(eventData);
  beginDragPos = ClampPosition(content()->anchoredPosition());
}

void CList::OnDrag(PointerEventData& eventData) {
  if (dragMode != DragMode::Adhere) CCanvas::OnDrag(eventData);
}

void CList::OnEndDrag(PointerEventData& eventData) {
  const bool snaps = columns <= 1 && DataCount() >= 1;
  if (dragMode != DragMode::Adhere) CCanvas::OnEndDrag(eventData);
  if (dragMode == DragMode::FollowAndAdhere && snaps) {
    // The inverse of GotoIndex: the margin is taken off before dividing by the pitch.
    const Vector2 p = ClampPosition(content()->anchoredPosition());
    const float pitch = columns == 1 ? ItemHeight() + pad.y : ItemWidth() + pad.x;
    if (pitch > 0) {
      const float b = columns == 1 ? (p.y - leftTop.y) / pitch : (-p.x - leftTop.x) / pitch;
      const bool forward = columns == 1 ? p.y >= beginDragPos.y : p.x <= beginDragPos.x;
      // The threshold counts from the side the drag came from. With a pitch of 100, no margin and
      // 0.25, dragging from 200 to 230 gives b 2.3 and snaps to 3; dragging back from 300 to 270
      // gives 2.7, below 0.75 past item 2, and snaps to 2.
      const float t = forward ? dragThreshold : 1 - dragThreshold;
      const float a = std::floor(b);
      Snap(ClampIndex(static_cast<int>(b - a >= t ? a + 1 : a)));
    }
  } else if (dragMode == DragMode::Adhere && snaps) {
    const Vector2 d = eventData.position() - beginDragPos;
    // Here dragThreshold is a pointer distance, not a share of the pitch, and a drag moves by one
    // item however long it is.
    if (columns == 1 && std::fabs(d.y) > dragThreshold) {
      Snap(ClampIndex(d.y > 0 ? startIndex + 1 : startIndex - 1));
    } else if (columns == 0 && std::fabs(d.x) > dragThreshold) {
      Snap(ClampIndex(d.x > 0 ? startIndex - 1 : startIndex + 1));
    }
  }
  // A position past the right end or the bottom asks for more data; the count passed is also the
  // index the next item would take.
  if (onDataRequest && ((horizontal() && horizontalNormalizedPosition() > 1) ||
                        (vertical() && verticalNormalizedPosition() < 0))) {
    onDataRequest(DataCount());
  }
}

void CList::Snap(int target) {
  // onAdhere is looked up when the scroll calls back, so a handler removed before then is not
  // called.
  GotoIndex(target, true, [this, target] {
    if (onAdhere) onAdhere(target);
  });
}

}  // namespace kova
