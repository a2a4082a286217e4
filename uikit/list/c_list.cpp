/*
 * Turns a data list and a scroll position into placed item views. The data methods store items and
 * raise dataChanged; DrawList then rebuilds the window, at the next update or at once through
 * DataChanged and GotoIndex, while a scroll reaches it through the position handler. The two
 * render pools own the renders, and renderIndexDic points into them by data index, so an entry
 * must go before its render shows another item. Drawing needs a template, a pass through
 * ReSizeWidth and a positive pitch.
 */
#include "uikit/list/c_list.h"

#include <algorithm>
#include <cmath>

#include "uikit/agent/kova_ui_agent.h"
#include "uikit/root/ui_root.h"

namespace kova {

using platform::LuaFunction;
using platform::LuaTable;
using platform::Value;
using platform::Vector2;

namespace {

// Where renders without an item wait: far outside any mask.
constexpr Vector2 kParked{10000, 10000};

}  // namespace

CList::~CList() = default;

float CList::ItemWidth() const { return renderPrefab ? renderPrefab->Width() * itemScale : 0; }
float CList::ItemHeight() const { return renderPrefab ? renderPrefab->Height() * itemScale : 0; }
float CList::ItemWidthOffset() const {
  return renderPrefab ? ItemWidth() * renderPrefab->rectTransform()->pivot().x : 0;
}
// Pivots count from the bottom but cells are laid out from the top, hence 1 - pivot.y: with height
// 80 and pivot.y 0.25 the pivot lies 60 below the cell's top.
float CList::ItemHeightOffset() const {
  return renderPrefab ? ItemHeight() * (1 - renderPrefab->rectTransform()->pivot().y) : 0;
}

float CList::Pitch() const { return columns == 0 ? ItemWidth() + pad.x : ItemHeight() + pad.y; }

// ---- data ----

Value CList::GetItemData(int index) const {
  if (index < 0 || index >= DataCount()) return Value();
  return dataProvider[static_cast<std::size_t>(index)];
}

void CList::SetDataProvider(Value::List value) {
  dataProvider = std::move(value);
  Trim();
  // The selection is kept by index, so old entries would mark unrelated items of the new list.
  ClearSelect();
  dataChanged = true;
  OnDataChange();
}

void CList::SetLuaDataProvider(const LuaTable& value) {
  luaDataProvider = value;
  Value::List items;
  if (value) {
    const std::size_t n = value.Length();
    items.reserve(n);
    for (std::size_t i = 1; i <= n; ++i) items.push_back(value.Get(Value(static_cast<std::int64_t>(i))));
  }
  SetDataProvider(std::move(items));
}

void CList::AppendData(const Value& vo, bool goTo, bool anim) {
  dataProvider.push_back(vo);
  Trim();
  dataChanged = true;
  OnDataChange();
  // Read after Trim, so the index names the appended item even when older ones were cut: a full
  // list with a limit of 3 goes to index 2.
  if (goTo) GotoIndex(DataCount() - 1, anim);
}

void CList::AppendDataList(const Value& list, bool goTo, bool anim) {
  const int before = DataCount();
  if (const auto* table = list.AsObject<LuaTable>(); table != nullptr && *table) {
    const std::size_t n = table->Length();
    for (std::size_t i = 1; i <= n; ++i) dataProvider.push_back(table->Get(Value(static_cast<std::int64_t>(i))));
  } else if (list.Is<std::shared_ptr<Value::List>>()) {
    for (const Value& item : list.AsList()) dataProvider.push_back(item);
  }
  Trim();
  dataChanged = true;
  OnDataChange();
  if (goTo) GotoIndex(before, anim);
}

void CList::DataChanged(bool updateNow) {
  dataChanged = true;
  OnDataChange();
  if (updateNow) {
    ReSizeWidth();
    CalculateMaxShowNum();
    DrawList();
  }
}

void CList::Trim() {
  if (dataCountLimit <= 0 || dataProvider.empty()) return;
  if (DataCount() > dataCountLimit) {
    // Cuts from the front, so the rest move down: with a limit of 100, 103 items lose the first 3
    // and old index 3 becomes 0.
    dataProvider.erase(dataProvider.begin(), dataProvider.begin() + (DataCount() - dataCountLimit));
  }
}

// ---- template and render class ----

void CList::SetLuaItemRender(const LuaTable& value) {
  luaItemRender = value;
  if (!luaItemRender || renderPrefab) return;
  const Value url = luaItemRender.Get("resUrl");
  if (url.Is<std::string>()) SetRenderPrefabPath(url.AsString());
}

void CList::SetLuaItemRenderOption(const LuaTable& value) {
  luaItemRenderOption = value;
  if (!value) return;
  const Value scale = value.Get("nScale");
  if (scale.IsNumber()) itemScale = static_cast<float>(scale.ToDouble());
}

void CList::SetRenderPrefabPath(const std::string& path) {
  if (path == renderPrefabPath) return;
  // Without a template DrawList stops at its first check, and clearing isResize makes ReSizeWidth
  // work out the columns again. The old template's handle is kept until the answer arrives in
  // OnRenderPrefabLoad.
  renderPrefab = nullptr;
  renderPrefabPath = path;
  isResize = false;
  // The list may be gone before the host answers (the loaders answer on a later frame).
  KovaUIAgent::LoadUIPrefab(path, [self = platform::Ref<CList>(this)](const ItemVoPtr& vo) {
    if (self) self->OnRenderPrefabLoad(vo);
  });
}

void CList::OnRenderPrefabLoad(const ItemVoPtr& itemVo) {
  GiveBackTemplate();
  renderPrefabItemVo = itemVo;
  auto* object = dynamic_cast<platform::GameObject*>(itemVo->getObject());
  if (object == nullptr) return;
  renderPrefab = object->GetComponent<CBaseRender>();
  CalculateMaxShowNum();
}

void CList::GiveBackTemplate() {
  // Dropping the handle after the call makes a second call do nothing, so one load is released
  // once.
  if (renderPrefabItemVo && renderPrefabItemVo->onRelease) renderPrefabItemVo->onRelease();
  renderPrefabItemVo = nullptr;
}

// ---- renders ----

std::vector<LuaTable> CList::LuaItemRenders() const {
  std::vector<LuaTable> instances;
  instances.reserve(drawingRenders.size());
  for (const auto& render : drawingRenders) instances.push_back(render->LuaInstance());
  return instances;
}

void CList::ItemTweenIn(const LuaFunction& onComplete) {
  if (drawingRenders.empty()) {
    onItemTweenInComplete = onComplete;
    isDrawTweenIn = true;
    return;
  }
  for (std::size_t i = 0; i < drawingRenders.size(); ++i) {
    drawingRenders[i]->TweenIn(i + 1 == drawingRenders.size() ? onComplete : LuaFunction());
  }
}

void CList::ItemTweenOut() {
  for (const auto& render : drawingRenders) render->TweenOut();
}

// Returns null without a render class or a template, and DrawList then leaves that index out. The
// click handler is attached only if managerRenderSelect is on at this moment; switching it on
// later does not reach views already made.
std::unique_ptr<BaseRender> CList::CreateItemRender() {
  std::unique_ptr<BaseRender> render = itemRender ? itemRender() : nullptr;
  if (!render || !renderPrefab) return nullptr;
  platform::GameObject* object = platform::Instantiate(*renderPrefab->gameObject(), content());
  // The template may be an inactive template asset; its clones are the list's live items.
  object->SetActive(true);
  auto* view = object->GetComponent<CBaseRender>();
  AddChild(object, {0, 0});
  if (luaItemRender) render->BindLuaRender(luaItemRender, luaItemRenderOption);
  render->SetRender(view);
  if (managerRenderSelect) view->AddClick([this](platform::PointerEventData& e) { OnRenderClick(e); });
  object->transform()->SetLocalScale(platform::Vector3{1, 1, 1} * itemScale);
  return render;
}

// With reuseItem an index looks up the slot given by index modulo (maxShowNum plus one row): with
// maxShowNum 4 and one column, item 5 takes slot 0 over from item 0, which has scrolled out. A
// slot not filled yet leads to a new render. Without reuseItem a parked render is taken before a
// new one is made.
BaseRender* CList::GetOneRender(int index) {
  const int c = std::max(columns, 1);
  if (reuseItem) {
    const auto k = static_cast<std::size_t>(index % (maxShowNum + c));
    if (k < drawingRenders.size()) {
      BaseRender* render = drawingRenders[k].get();
      ForgetIndexOf(*render);
      render->SetActive(true);
      return render;
    }
  }
  std::unique_ptr<BaseRender> render;
  if (!reuseItem && !availableRenders.empty()) {
    render = std::move(availableRenders.back());
    availableRenders.pop_back();
  } else {
    render = CreateItemRender();
    if (!render) return nullptr;
  }
  BaseRender* taken = render.get();
  drawingRenders.push_back(std::move(render));
  taken->SetActive(true);
  return taken;
}

// A parked view keeps its last Index, whose entry may by now belong to another render, so it is
// erased only if it still points to this one.
void CList::ForgetIndexOf(BaseRender& render) {
  if (render.Render() == nullptr) return;
  auto found = renderIndexDic.find(render.Render()->Index);
  if (found != renderIndexDic.end() && found->second == &render) renderIndexDic.erase(found);
}

void CList::ResetRender(BaseRender& render, int index, const Vector2& offset) {
  CBaseRender* view = render.Render();
  if (view == nullptr) return;
  // OnRenderClick selects by this Index and ForgetIndexOf finds the map entry by it, so it may
  // change only after the old entry is gone.
  view->Index = index;
  view->gameObject()->SetName(renderPrefab->gameObject()->name() + std::to_string(index));
  view->rectTransform()->SetAnchoredPosition(GetRenderPos(index, offset));
  render.IsDirty = false;
  render.SetData(GetItemData(index));
  if (managerRenderSelect) view->SetSelect(IsSelected(index));
}

void CList::Park(BaseRender& render) {
  CBaseRender* view = render.Render();
  if (view == nullptr) return;
  view->rectTransform()->SetAnchoredPosition(kParked);
  if (KovaUIAgent::IsEditorMode) view->gameObject()->SetName(renderPrefab->gameObject()->name() + "[x]");
}

void CList::ResetRenderPool(int num) {
  if (num < 1 || drawingRenders.empty()) return;
  for (int n = 0; n < num && !drawingRenders.empty(); ++n) {
    std::unique_ptr<BaseRender> render = std::move(drawingRenders.back());
    drawingRenders.pop_back();
    Park(*render);
    ForgetIndexOf(*render);
    availableRenders.push_back(std::move(render));
  }
}

// ---- layout ----

Vector2 CList::GetRenderPos(int index, const Vector2& offset) const {
  // Rows run downwards, so y falls as the index grows. With 3 columns, items of 100 by 50, gaps of
  // 5 and no offset or margins, item 7 is in column 1, row 2, at (105, -110).
  Vector2 p{offset.x + leftTop.x, offset.y - leftTop.y};
  if (columns == 0) {
    p.x += static_cast<float>(index) * (ItemWidth() + pad.x);
  } else if (columns == 1) {
    p.y -= static_cast<float>(index) * (ItemHeight() + pad.y);
  } else {
    p.x += static_cast<float>(index % columns) * (ItemWidth() + pad.x);
    p.y -= static_cast<float>(index / columns) * (ItemHeight() + pad.y);
  }
  return p;
}

platform::Bounds CList::GetBounds() {
  if (!dataChanged) return _bounds;
  const int n = DataCount();
  // One gap fewer than items, except for an empty list, where taking it off would give a negative
  // size. Seven items of height 50 in 3 columns with gaps of 10 make 3 rows: 3 * 60 - 10 = 170.
  const auto g = [n](float x) { return n > 0 ? x : 0.0f; };
  float w = 0;
  float h = 0;
  if (columns == 0) {
    w = static_cast<float>(n) * (ItemWidth() + pad.x) - g(pad.x);
  } else if (columns == 1) {
    h = static_cast<float>(n) * (ItemHeight() + pad.y) - g(pad.y);
  } else {
    w = static_cast<float>(std::min(columns, n)) * (ItemWidth() + pad.x) - g(pad.x);
    h = static_cast<float>((n + columns - 1) / columns) * (ItemHeight() + pad.y) - g(pad.y);
  }
  const Vector2 view = viewRect() != nullptr ? viewRect()->rect().size() : MaskSize();
  const float W = std::max(leftTop.x + w + rightBottom.x, view.x);
  const float H = std::max(leftTop.y + h + rightBottom.y, view.y);
  _bounds = {{W / 2, -H / 2, 0}, {W / 2, H / 2, 0}};
  return _bounds;
}

Vector2 CList::CalculateCenterOffest() {
  const platform::Vector3 b = GetBounds().size();
  const Vector2 view = viewRect() != nullptr ? viewRect()->rect().size() : MaskSize();
  // GetBounds returns at least the view size, so content that fits compares equal; the extra 0.01
  // keeps rounding from failing that test. Three items of 100 with gaps of 10 in a view 500 wide
  // leave about 180, so the row moves in by about 90.
  const Vector2 v{view.x + 0.01f, view.y + 0.01f};
  const int n = DataCount();
  int k = 1;
  int r = 1;
  if (columns == 0) {
    k = n;
  } else if (columns == 1) {
    r = n;
  } else {
    k = std::min(columns, n);
    r = (n - 1) / columns + 1;
  }
  const float x = b.x <= v.x ? (v.x - static_cast<float>(k - 1) * pad.x - static_cast<float>(k) * ItemWidth()) * 0.5f : 0;
  const float y =
      b.y <= v.y ? (v.y - static_cast<float>(r - 1) * pad.y - static_cast<float>(r) * ItemHeight()) * -0.5f : 0;
  return {x, y};
}

void CList::CalculateMaxShowNum() {
  const Vector2 m = MaskSize();
  const float pitch = Pitch();
  // Without a pitch (no template yet, or one of size 0 without gaps) one item is assumed
  // until the template arrives; nothing is drawn meanwhile.
  int a = 1;
  if (pitch > 0) {
    // The result counts items, not rows: a mask 300 high with a top margin of 20 and a pitch of 60
    // gives 280 / 60, rounded up to 5 rows, or 15 items in 3 columns.
    const float extent = columns == 0 ? m.x - leftTop.x : m.y - leftTop.y;
    a = static_cast<int>(std::ceil(extent / pitch));
    if (columns >= 2) a *= columns;
  }
  if (a != maxShowNum) {
    dataChanged = true;
    OnDataChange();
  }
  // A margin larger than the mask can make the count negative, and GetOneRender divides by this
  // number plus one row.
  maxShowNum = std::max(a, 1);
}

int CList::GetDrawRendererStartIndex() const {
  const float pitch = Pitch();
  if (pitch <= 0 || content() == nullptr) return ClampIndex(0);
  const Vector2 p = content()->anchoredPosition();
  int index = 0;
  if (columns != 0) {
    // The content moves up as the list scrolls down; a pull past the top counts as 0. At y 130
    // with a pitch of 60 two rows are gone, so a grid of 3 columns starts at item 6.
    index = static_cast<int>(std::floor(std::max(p.y, 0.0f) / pitch));
    if (columns >= 2) index *= columns;
  } else {
    index = static_cast<int>(std::floor(-std::min(p.x, 0.0f) / pitch));
  }
  return ClampIndex(index);
}

int CList::ClampIndex(int index) const { return std::clamp(index, 0, std::max(DataCount() - 1, 0)); }

// Opens the gate that DrawList checks. A columnsRatio below 1 leaves columns and width alone;
// otherwise both are worked out once, until a new template path clears isResize.
void CList::ReSizeWidth() {
  if (columnsRatio < 1) {
    isResize = true;
    return;
  }
  if (isResize) return;
  isResize = true;
  CalculateColumnNum();
  SetWidth(2 * leftTop.x + static_cast<float>(columns) * ItemWidth() + pad.x * static_cast<float>(columns - 1));
  CalculateMaxShowNum();
}

void CList::CalculateColumnNum() {
  // The authored count is remembered the first time, so repeated calls add at most one column to
  // it.
  if (columnsOriginal == -1) columnsOriginal = columns;
  columns = UIRoot::CurrentRate() >= columnsRatio ? columnsOriginal + 1 : columnsOriginal;
}

// ---- drawing ----

void CList::DrawList() {
  // Returning here leaves dataChanged raised, so a pending rebuild is done once the list can draw.
  if (!renderPrefab || !isResize || Pitch() <= 0) return;
  const int s = GetDrawRendererStartIndex();
  if (!dataChanged) {
    if (s == startIndex) return;
    if (!scrollSound.empty()) KovaUIAgent::PlaySound(scrollSound);
  }
  const int o = startIndex;
  startIndex = s;
  const bool rebuild = dataChanged;
  if (rebuild) {
    // Dirty renders still in the map are filled again below. With reuseItem the map is also
    // cleared, so each index of the window asks GetOneRender for its slot.
    for (const auto& render : drawingRenders) {
      if (CBaseRender* view = render->Render()) view->SetSelect(false);
      render->IsDirty = true;
      if (reuseItem) Park(*render);
    }
    if (DataCount() != _preDataCount) {
      const int shrunk = _preDataCount - DataCount();
      if (!reuseItem && shrunk > 0) ResetRenderPool(shrunk);
      _preDataCount = DataCount();
      ContentChanged(true);
    }
    // Cleared only after ContentChanged, because GetBounds measures anew only while the flag is
    // set and otherwise returns the kept bounds.
    dataChanged = false;
    if (reuseItem) renderIndexDic.clear();
  }
  const int c = std::max(columns, 1);
  int from = s;
  int to = std::min(DataCount(), s + maxShowNum + c);
  // After a move of one row only the row that came in is visited: with one column and maxShowNum
  // 5, going from item 2 to 3 visits item 8 alone, and going back visits item 2. A longer jump
  // visits the whole window.
  if (!rebuild && std::abs(o - s) < 2 * c) {
    if (o < s) {
      from = s + maxShowNum;
    } else {
      to = s + c;
    }
  }
  to = std::min(DataCount(), to);
  const Vector2 offset = ItemOffset() + (autoCenter ? CalculateCenterOffest() : Vector2());
  for (int i = from; i < to; ++i) {
    auto found = renderIndexDic.find(i);
    if (found == renderIndexDic.end()) {
      BaseRender* render = GetOneRender(i);
      if (render == nullptr) continue;
      renderIndexDic[i] = render;
      ResetRender(*render, i, offset);
      if (!rebuild) render->ScrollTween(from);
    } else if (found->second->IsDirty) {
      ResetRender(*found->second, i, offset);
    }
  }
  if (onDraw) onDraw();
  if (isDrawTweenIn) {
    // Both are cleared first because ItemTweenIn stores them again when nothing was drawn;
    // clearing them afterwards would drop the waiting request.
    isDrawTweenIn = false;
    const LuaFunction complete = std::move(onItemTweenInComplete);
    onItemTweenInComplete = {};
    ItemTweenIn(complete);
  }
}

// ---- scrolling ----

void CList::GotoIndex(int index, bool anim, Callback callback) {
  if (dataChanged) {
    OnDataChange();
    ReSizeWidth();
    CalculateMaxShowNum();
    DrawList();
  }
  const Vector2 pos = GetRenderPos(index, {0, 0});
  // The content moves opposite to the item: an item at (105, -110) needs the content at (-105,
  // 110).
  ScrollTo({-pos.x, -pos.y}, anim, [this, anim, callback = std::move(callback)] {
    if (!anim) DrawList();
    if (callback) callback();
  });
}

// Steps from the first drawn index. Before the first draw startIndex is -1, so a step of 1 leads
// to item 0.
void CList::MoveStep(int step, bool anim, Callback callback) {
  GotoIndex(ClampIndex(startIndex + step), anim, std::move(callback));
}

// ---- frame steps ----

void CList::OnInit() {
  CCanvas::OnInit();
  AddPositionChange([this](const Vector2& pos) { OnPositionChange(pos); });
  CalculateMaxShowNum();
}

void CList::OnUpdate() {
  CCanvas::OnUpdate();
  // Changes gather until here: ten AppendData calls without goTo cost one rebuild.
  if (dataChanged) DrawList();
}

void CList::LateUpdate() {
  CCanvas::LateUpdate();
  for (platform::Scrollbar* bar : {verticalScrollbar(), horizontalScrollbar()}) {
    if (bar != nullptr) bar->SetSize(std::max(bar->size(), minBarSize));
  }
  if (renderPrefab) ReSizeWidth();
}

void CList::OnDestroy() {
  CCanvas::OnDestroy();
  itemRender = nullptr;
  renderPrefab = nullptr;
  selectList.clear();
  dataProvider.clear();
  onSelect = onDeSelect = onDataRequest = onAdhere = nullptr;
  luaItemRender.Dispose();
  luaItemRenderOption.Dispose();
  luaDataProvider.Dispose();
  onItemTweenInComplete.Dispose();
  GiveBackTemplate();
  // Every render is destroyed even when one of them fails; the first failure is passed on.
  std::exception_ptr failure;
  for (auto* pool : {&drawingRenders, &availableRenders}) {
    for (const auto& render : *pool) {
      try {
        render->OnDestroy();
      } catch (...) {
        if (!failure) failure = std::current_exception();
      }
    }
    pool->clear();
  }
  // The map holds plain pointers into the pools just emptied, so it is cleared before a stored
  // failure is thrown.
  renderIndexDic.clear();
  selectIndexDic.clear();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace kova
