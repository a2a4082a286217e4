/*
 * Draws one level of a nested scrolling tree, where an open row holds a child level that is itself
 * a CTree placed under the same content. New data only sets _dataChanged; the next DrawList
 * returns the rows to a pool and rebuilds from the top, while scrolling just adds rows not drawn
 * yet. Opening a row obtains a child level, then its row template, then runs SetUpChildTree; loads
 * answer through callbacks, so a row's generation tells whether the answer is still wanted. Height
 * changes travel up through the parents in AdjustPostion.
 */
#include "uikit/tree/c_tree.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "uikit/agent/kova_ui_agent.h"
#include "uikit/util/lua_array.h"

namespace kova {

using platform::GameObject;
using platform::LuaTable;
using platform::Value;
using platform::Vector2;

namespace {

constexpr const char* kTreeTemplate = "KovaUI.CTree";

}  // namespace

CTree::~CTree() = default;

float CTree::ItemWidth() const { return renderPrefab ? renderPrefab->Width() : 0; }
float CTree::ItemHeight() const { return renderPrefab ? renderPrefab->Height() : 0; }
float CTree::ItemWidthOffset() const {
  return renderPrefab ? ItemWidth() * renderPrefab->rectTransform()->pivot().x : 0;
}
// Distance from the row's top edge to its pivot: a row 40 high with pivot y 0.5 gives 20. Without
// a template the size and offset helpers give 0.
float CTree::ItemHeightOffset() const {
  return renderPrefab ? ItemHeight() * (1 - renderPrefab->rectTransform()->pivot().y) : 0;
}

void CTree::SetTreeBgPath(const std::string& path) {
  auto* bg = gameObject()->GetComponent<CSprite>();
  if (bg == nullptr) return;
  // A pooled level may be reused with a background after one without.
  bg->SetEnabled(!path.empty());
  if (!path.empty()) bg->SetPath(path);
}

// ---- data ----

Value CTree::GetItemData(int index) const {
  if (index < 0 || index >= DataCount()) return Value();
  return dataProvider[static_cast<std::size_t>(index)];
}

void CTree::SetDataProvider(Value::List value) {
  // The rows are reset at the next draw; openings under way are dropped from now on.
  for (const auto& row : _drawingRenders) row->Reset();
  dataProvider = std::move(value);
  ClearSelect();
  _dataChanged = true;
}

void CTree::SetLuaDataProvider(const LuaTable& value) {
  luaDataProvider = value;
  SetDataProvider(ArrayItems(value));
}

void CTree::DataChanged(bool updateNow) {
  _dataChanged = true;
  if (updateNow) DrawList();
}

// ---- drawing ----

TreeRender* CTree::RenderAt(int index) const {
  // renderIndexDic is kept sorted by row index, which this binary search relies on; DrawList keeps
  // the order by inserting at RowsAfter.
  auto found = std::lower_bound(renderIndexDic.begin(), renderIndexDic.end(), index,
                                [](const auto& entry, int i) { return entry.first < i; });
  return found != renderIndexDic.end() && found->first == index ? found->second : nullptr;
}

std::vector<std::pair<int, TreeRender*>>::iterator CTree::RowsAfter(int index) {
  // The first drawn row with a greater index: for rows 0, 1, 2 and 5, asking with 2 finds 5. It
  // serves both as the insertion point and as the start of the rows to move when a child level
  // opens or closes.
  return std::upper_bound(renderIndexDic.begin(), renderIndexDic.end(), index,
                          [](int i, const auto& entry) { return i < entry.first; });
}

void CTree::CalculateMaxShowNum() {
  // A changed count marks the data as changed, and that rebuild would close the open levels, so
  // the count stays as it is while a row is open.
  if (!openRows.empty()) return;
  const float pitch = Pitch();
  // A mask 250 high with a pitch of 60 gives 5 rows; DrawList draws one more, because the top row
  // may be partly scrolled out.
  const int n = pitch > 0 ? static_cast<int>(std::ceil(MaskSize().y / pitch)) : 0;
  if (n != maxShowNum) _dataChanged = true;
  maxShowNum = n;
}

int CTree::GetDrawRendererStartIndex() const {
  const float pitch = Pitch();
  // A pending rebuild starts at the top whatever the scroll position, so DrawList must ask for the
  // index before it clears the flag.
  if (_dataChanged || pitch <= 0 || content() == nullptr || DataCount() == 0) return 0;
  // Pulling the content beyond its top gives a negative y, which counts as 0. With a pitch of 60,
  // y 130 gives row 2.
  const float y = std::max(content()->anchoredPosition().y, 0.0f);
  return std::clamp(static_cast<int>(std::floor(y / pitch)), 0, DataCount() - 1);
}

Vector2 CTree::GetRenderPos(int index, const Vector2& offset) const {
  float y = offset.y - static_cast<float>(index) * Pitch();
  for (int open : openRows) {
    // Only child levels of rows above push this one down; a row's own child lies below it. With
    // pitch 60, a child 100 high under row 1 and childTreeOffset.y 5, row 3 lies 180 + 110 below
    // the start. Every index in openRows must have a drawn row, as the lookup is not tested for
    // null.
    if (open >= index) break;
    if (CTree* child = RenderAt(open)->ChildTree()) y -= child->Height() + 2 * childTreeOffset.y;
  }
  return {offset.x, y};
}

void CTree::DrawList() {
  // A template or mask set after creation counts from the next rebuild.
  if (_dataChanged) CalculateMaxShowNum();
  const int start = GetDrawRendererStartIndex();
  if (_dataChanged) {
    _startIndex = start;
    ResetRenderPool();
    ContentChanged(true);
    _dataChanged = false;
  } else if (start == _startIndex) {
    // Scrolling within the same first row needs no new rows.
    return;
  } else {
    _startIndex = start;
  }
  if (Pitch() > 0) {
    const int end = std::min(DataCount(), start + maxShowNum + 1);
    const Vector2 offset = ItemOffset();
    for (int k = start; k < end; ++k) {
      // Rows drawn earlier keep their place and their open child, even after scrolling out of
      // view; they return to the pool at the next rebuild.
      if (RenderAt(k) != nullptr) continue;
      TreeRender& row = GetOneRender();
      row.SetLevel(level);
      row.SetData(GetItemData(k));
      renderIndexDic.insert(RowsAfter(k), {k, &row});
      CBaseRender* view = row.Render();
      view->Index = k;
      view->gameObject()->SetName(renderPrefab->gameObject()->name() + std::to_string(k));
      view->rectTransform()->SetAnchoredPosition(GetRenderPos(k, offset));
      platform::Vector3 local = view->transform()->localPosition();
      local.z = 0;
      view->transform()->SetLocalPosition(local);
      view->gameObject()->SetActive(true);
    }
  }
  for (const auto& row : _availableRenders) {
    if (CBaseRender* view = row->Render()) view->gameObject()->SetActive(false);
  }
}

TreeRender& CTree::GetOneRender() {
  std::unique_ptr<TreeRender> row;
  if (!_availableRenders.empty()) {
    row = std::move(_availableRenders.back());
    _availableRenders.pop_back();
    row->Render()->gameObject()->SetActive(true);
  } else {
    row = CreateItemRender();
    if (!row) throw platform::ArgumentNullException("A tree level cannot make rows without a row template", "renderPrefab");
  }
  // The row moves from the pool to the drawn list, which now owns it. The returned reference and
  // the pointer in renderIndexDic survive growth of the vector, since the row itself stays where
  // it is on the heap.
  _drawingRenders.push_back(std::move(row));
  return *_drawingRenders.back();
}

std::unique_ptr<TreeRender> CTree::CreateItemRender() {
  if (!itemRender) throw platform::ArgumentNullException("A tree level has no row class", "itemRender");
  std::unique_ptr<TreeRender> row = itemRender();
  if (!row) return nullptr;
  if (luaItemRender) row->BindLuaRender(luaItemRender);
  // The missing template is reported as null here, and GetOneRender turns it into the exception.
  if (!renderPrefab) return nullptr;
  GameObject* object = platform::Instantiate(*renderPrefab->gameObject());
  auto* view = object->GetComponent<CBaseRender>();
  row->SetRender(view);
  view->AddClick([this](platform::PointerEventData& e) { OnRenderClick(e); });
  AddChild(object, {0, 0});
  return row;
}

void CTree::ResetRenderPool() {
  for (auto& row : _drawingRenders) {
    row->ChildClickStack.reset();
    row->Reset();
    if (CBaseRender* view = row->Render()) view->SetSelect(false);
    row->SetIsShowChildTree(false);
    if (CBaseRender* view = row->Render()) view->gameObject()->SetActive(false);
    // Ownership moves out and leaves null entries behind, so the drawn list is cleared right after
    // the loop. The index and openRows are emptied with it, because both refer to drawn rows.
    _availableRenders.push_back(std::move(row));
  }
  _drawingRenders.clear();
  renderIndexDic.clear();
  openRows.clear();
}

// ---- child levels ----

void CTree::DrawChildTree(TreeRender& row) {
  // Checked before anything loads: a level cannot be set up without them.
  if (!row.ChildData()) return;
  row.CheckChildKeys();
  // An opening already under way is left to finish; a second request would load another level for
  // the same row.
  if (row.openingPending) return;
  if (!_availableCtree.empty()) {
    CTree* child = _availableCtree.back().Get();
    _availableCtree.pop_back();
    // A pooled level may have been destroyed in the meantime; its reference is then null and a new
    // level is loaded.
    if (child != nullptr) {
      row.SetChildTree(child);
      child->gameObject()->SetActive(true);
      LoadChildTemplate(row, *child);
      return;
    }
  }
  // Raised before the request, so that an answer arriving inside the call can still clear it.
  row.openingPending = true;
  KovaUIAgent::LoadUIPrefab(kTreeTemplate, [self = platform::Ref<CTree>(this), rowPtr = &row,
                                            generation = row.generation](const ItemVoPtr& vo) {
    // The row may have been reset, or the tree destroyed, before the answer: no instance is made.
    if (!self || rowPtr->generation != generation) return;
    self->OnChildTreeArrived(*rowPtr, generation, dynamic_cast<GameObject*>(vo->getInstance()));
  });
}

void CTree::OnChildTreeArrived(TreeRender& row, std::uint64_t /*generation*/, GameObject* object) {
  // Cleared before the result is looked at, so a failed load leaves the row free to be opened
  // again.
  row.openingPending = false;
  CTree* child = object != nullptr ? object->GetComponent<CTree>() : nullptr;
  if (child == nullptr) return;
  // Under the content at once, so a level whose row template never comes still goes with us.
  AddChild(object, {0, 0});
  row.SetChildTree(child);
  LoadChildTemplate(row, *child);
}

void CTree::LoadChildTemplate(TreeRender& row, CTree& child) {
  const std::string name = row.ChildRenderName();
  // A reused level that still holds the wanted template skips the load and is set up at once.
  if (child.renderPrefab && child.renderPrefabName == name) {
    SetUpChildTree(row, child);
    return;
  }
  row.openingPending = true;
  KovaUIAgent::LoadUIPrefab(name, [self = platform::Ref<CTree>(this), childRef = platform::Ref<CTree>(&child),
                                   rowPtr = &row, generation = row.generation, name](const ItemVoPtr& vo) {
    if (!self || !childRef) return;
    if (rowPtr->generation != generation) {
      // The row was reset while the template loaded. The child level is still usable, so it goes
      // to the pool for another row.
      self->PoolChildTree(*childRef);
      return;
    }
    rowPtr->openingPending = false;
    auto* object = dynamic_cast<GameObject*>(vo->getObject());
    CBaseRender* prefab = object != nullptr ? object->GetComponent<CBaseRender>() : nullptr;
    if (prefab == nullptr) {
      // A load without a usable row template still carries a handle, which is given back before
      // the level is pooled.
      if (vo->onRelease) vo->onRelease();
      self->PoolChildTree(*childRef);
      return;
    }
    childRef->TakeRowTemplate(prefab, vo, name);
    self->SetUpChildTree(*rowPtr, *childRef);
  });
}

void CTree::TakeRowTemplate(CBaseRender* prefab, const ItemVoPtr& handle, const std::string& name) {
  if (prefab == renderPrefab.Get()) {
    // Already held through an earlier handle: one reference is enough.
    if (handle->onRelease) handle->onRelease();
    renderPrefabName = name;
    return;
  }
  // Idle rows are clones of the old template, so they go before its handle is given back. The
  // level must have no drawn rows at this point; pooled levels were reset when they were put away.
  DestroyAvailableRenders();
  GiveBackTemplate();
  renderPrefab = prefab;
  renderPrefabHandle = handle;
  renderPrefabName = name;
}

void CTree::SetUpChildTree(TreeRender& row, CTree& child) {
  CBaseRender* view = row.Render();
  child.level = level + 1;
  // A Lua row type takes precedence over the native row class.
  if (LuaTable type = row.ChildLuaRenderType()) {
    child.luaItemRender = type;
  } else {
    child.itemRender = row.ChildRenderType;
  }
  child.SetWidth(child.ItemWidth() + 10);
  child.childTreeOffset = childTreeOffset;
  child.pad = childTreeOffset;
  child.parentTree = this;
  child.parentRender = view;
  child.autoFold = autoFold;
  child.SetTreeBgPath(row.TreeBgPath());
  child._onSelect = _onSelect;
  // Follows the parentTree links, so it has to run after parentTree is set.
  ChangeParentTreeWidth(child);
  Value::List data = row.ChildData().value_or(Value::List());
  if (const int height = row.ChildTreeHeight(); height != 0) {
    child.SetHeight(static_cast<float>(height));
  } else {
    const auto n = static_cast<float>(data.size());
    // Three rows 40 high with pad.y 5 give 10 + 3 * 45 = 145. The level then shows all its rows
    // and needs no dragging of its own.
    child.SetHeight(2 * child.pad.y + n * (child.ItemHeight() + child.pad.y));
    child.canDrag = false;
  }
  PlaceChildTree(*view, child, childTreeOffset);
  child.transform()->SetAsLastSibling();
  child.dataProvider = std::move(data);
  child.ClearSelect();
  child._dataChanged = true;
  // Drawn at once instead of at the next update, so the rows exist before DoSelect below picks
  // one.
  child.DrawList();
  row.SetIsShowChildTree(true);
  // Rows drawn later find their shift through openRows, while rows already drawn are moved by
  // AdjustPostion; both are needed to keep the two in step.
  openRows.insert(view->Index);
  AdjustPostion(&child, true, 0);
  std::optional<Value::List> path = row.ChildClickStack;
  // Without a remembered click path, the path holding just index 0 selects the child's first row.
  if (!path && autoSelectChildFirstRender) path = Value::List{Value(std::int64_t{0})};
  if (path) child.DoSelect(std::move(*path));
}

void CTree::PlaceChildTree(const CBaseRender& view, CTree& child, const Vector2& offset) const {
  const Vector2 at = view.rectTransform()->anchoredPosition();
  // Takes the row's pivot as its centre and starts from its lower left corner. A 200 by 60 row at
  // (0, -30) with offset (20, 5) puts the child at (-80, -65).
  const Vector2 p{at.x + offset.x - view.Width() / 2, at.y - offset.y - view.Height() / 2};
  if (child.transform()->parent() != content()) {
    const_cast<CTree*>(this)->AddChild(child.gameObject(), p);
  } else {
    child.SelfTransform()->SetAnchoredPosition(p);
  }
}

void CTree::ChangeParentTreeWidth(CTree& child) {
  for (CTree* c = &child; c->parentTree; c = c->parentTree.Get()) {
    CTree* ancestor = c->parentTree.Get();
    // The root keeps its width. When a third level opens, the second grows by the horizontal
    // offset and the root does not.
    if (ancestor->parentTree) ancestor->SetWidth(ancestor->Width() + c->childTreeOffset.x);
  }
}

void CTree::RemoveChildTree(TreeRender& row) {
  CTree* child = row.ChildTree();
  // Closing a level that is not shown must stop here, or the rows below would be moved back a
  // second time.
  if (child == nullptr || !row.IsShowChildTree()) return;
  // Deeper levels close first, each moving our rows back by what it added, so that the move
  // below takes back only what is left of the child's height.
  child->ClearSelect();
  AdjustPostion(child, false, 0);
  if (row.Render() != nullptr) openRows.erase(row.Render()->Index);
  PoolChildTree(*child);
  row.SetIsShowChildTree(false);
}

void CTree::PoolChildTree(CTree& child) {
  child.ClearSelect();
  child.ResetRenderPool();
  child.gameObject()->SetActive(false);
  // The level stays under the content, inactive, until this tree opens another row with it.
  _availableCtree.emplace_back(&child);
}

void CTree::AdjustPostion(CTree* childTree, bool addState, float offsetY) {
  CTree* parent = childTree->parentTree.Get();
  if (parent == nullptr || !childTree->parentRender) return;
  const int k = childTree->parentRender->Index;
  float dy = offsetY;
  // Zero asks for the shift to be worked out from the child: 145 high with offset y 5 gives 155,
  // or -155 when closing. The recursive call passes that value on, so outer levels move by the
  // same amount.
  if (dy == 0) {
    dy = childTree->Height() + 2 * childTreeOffset.y;
    if (!addState) dy = -dy;
  }
  // A nested level grows with its contents, while the root keeps its own height.
  if (parent->parentTree) parent->SetHeight(parent->Height() + dy);
  for (auto it = parent->RowsAfter(k); it != parent->renderIndexDic.end(); ++it) {
    TreeRender& row = *it->second;
    platform::RectTransform* rect = row.SelfTransform();
    if (rect == nullptr) continue;
    Vector2 at = rect->anchoredPosition();
    at.y -= dy;
    rect->SetAnchoredPosition(at);
    if (!row.IsShowChildTree()) continue;
    if (CTree* open = row.ChildTree(); open != nullptr && row.Render() != nullptr) {
      // Child levels are siblings of the rows under the content, not their children, so an open
      // one must be placed again after its row has moved.
      parent->PlaceChildTree(*row.Render(), *open, childTreeOffset);
    }
  }
  parent->ContentChanged(false);
  AdjustPostion(parent, addState, dy);
}

// ---- frame steps ----

void CTree::OnInit() {
  CCanvas::OnInit();
  AddPositionChange([this](const Vector2& pos) { OnPositionChange(pos); });
  CalculateMaxShowNum();
}

void CTree::OnUpdate() {
  CCanvas::OnUpdate();
  // Several data changes within one frame end in a single rebuild here, unless DrawList was called
  // directly.
  if (_dataChanged) DrawList();
}

void CTree::DestroyAvailableRenders() {
  for (const auto& row : _availableRenders) {
    // The view is fetched before OnDestroy, so its game object can be destroyed whatever the row
    // does with its link.
    CBaseRender* view = row->Render();
    row->OnDestroy();
    if (view != nullptr) platform::Object::Destroy(view->gameObject());
  }
  _availableRenders.clear();
}

void CTree::GiveBackTemplate() {
  if (renderPrefabHandle && renderPrefabHandle->onRelease) renderPrefabHandle->onRelease();
  // Clearing the handle makes a second call harmless: the reference is given back once.
  renderPrefabHandle = nullptr;
}

void CTree::OnDestroy() {
  CCanvas::OnDestroy();
  _onSelect = nullptr;
  _onDeSelect = nullptr;
  luaItemRender.Dispose();
  luaDataProvider.Dispose();
  dataProvider.clear();
  GiveBackTemplate();
  renderPrefab = nullptr;
  // Every row is destroyed even when one of them fails; the first failure is passed on.
  std::exception_ptr failure;
  for (auto* pool : {&_drawingRenders, &_availableRenders}) {
    for (const auto& row : *pool) {
      try {
        row->OnDestroy();
      } catch (...) {
        if (!failure) failure = std::current_exception();
      }
    }
    pool->clear();
  }
  _availableCtree.clear();
  renderIndexDic.clear();
  selectIndexDic.clear();
  openRows.clear();
  hasSelectList.reset();
  // Passed on last, when the pools, the index and the selection are already empty.
  if (failure) std::rethrow_exception(failure);
}

}  // namespace kova
