// One level of the toolkit's multi-level tree: a scrolling column of rows (TreeRender, shown
// through views cloned from `renderPrefab`) on the scroll canvas. Pressing a row selects it and,
// when the row has child data, opens a child level under it: a pooled closed level, or a new one
// loaded as "KovaUI.CTree", whose rows use the template the row names. Opening and closing moves
// the later rows of this level and of every level above, and grows or shrinks the levels between.
// Main thread; load answers may come at once or on a later frame.
//
// Choices a caller should know:
// - A row is placed by index: offset.y − index × (row height + pad.y), less, per open row above
//   it, that row's child height + 2 × childTreeOffset.y; the moves walk the rows in use by index.
// - A row whose opening is under way starts no second load; an answer that arrives after its row
//   was reset (data change, its level closed) or its tree destroyed is dropped without taking a
//   reference. A level keeps its row template handle until it is destroyed, and a pooled level
//   reopened for the same template name loads nothing.
// - A path step that reaches an open row continues the path in its level, the row left selected.
// - A child without `childRenderName` or `treeBgPath`, or child data that is not a table, makes
//   the press fail (ArgumentNullException) before any load. A row pitch of 0 draws nothing.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/lua.h"
#include "uikit/agent/item_vo.h"
#include "uikit/list/c_list.h"
#include "uikit/render/c_base_render.h"
#include "uikit/scroll/c_canvas.h"
#include "uikit/tree/tree_render.h"

namespace kova {

class CTree : public CCanvas {
 public:
  using SelectDelegate = std::function<void(int index, int level, const platform::Value& data)>;
  using IntDelegate = UIEventListener::IntDelegate;

  CTree() = default;
  ~CTree() override;

  // ---- data ----
  int DataCount() const { return static_cast<int>(dataProvider.size()); }
  // None outside [0, DataCount).
  platform::Value GetItemData(int index) const;
  const platform::Value::List& DataProvider() const { return dataProvider; }
  // Both setters clear the selection (closing open child levels) and redraw at the next step.
  void SetDataProvider(platform::Value::List value);
  const platform::LuaTable& LuaDataProvider() const { return luaDataProvider; }
  void SetLuaDataProvider(const platform::LuaTable& value);
  const platform::LuaTable& LuaItemRender() const { return luaItemRender; }
  void SetLuaItemRender(const platform::LuaTable& value) { luaItemRender = value; }
  void DataChanged(bool updateNow);

  // ---- geometry: the row template's measures, 0 without one ----
  float ItemWidth() const;
  float ItemHeight() const;
  float ItemWidthOffset() const;
  float ItemHeightOffset() const;
  platform::Vector2 ItemOffset() const { return {ItemWidthOffset(), -ItemHeightOffset()}; }
  // "" disables the level's own background sprite; another path shows it with that path.
  void SetTreeBgPath(const std::string& path);

  // ---- rows ----
  // The row in use under a row index, null when there is none.
  TreeRender* RenderAt(int index) const;
  const std::vector<std::unique_ptr<TreeRender>>& DrawingRenders() const { return _drawingRenders; }
  int AvailableRenderCount() const { return static_cast<int>(_availableRenders.size()); }
  int AvailableTreeCount() const { return static_cast<int>(_availableCtree.size()); }
  int MaxShowNum() const { return maxShowNum; }
  // The factory of this level's row objects when they have no script class (TreeRender).
  void SetItemRender(TreeRender::Factory factory) { itemRender = std::move(factory); }

  // ---- selection ----
  virtual int SelectIndex();
  virtual void SetSelectIndex(int value);
  std::vector<int>& SelectList();
  // Deselects the old entries from the last to the first, then selects the new ones likewise.
  void SetSelectList(std::vector<int> value);
  bool IsSelected(int index) const;
  void AppendSelect(int index);
  void DeSelect(int index);
  // Forgets the selection without telling views or handlers, then closes every open child level.
  void ClearSelect();
  void SetRenderSelect(int index, bool value);
  // Selects a path of row indexes across levels, opening each level on the way.
  void DoSelect(const platform::LuaTable& path);
  void DoSelect(platform::Value::List path);

  void AddSelect(SelectDelegate handler) { _onSelect = std::move(handler); }
  void RemoveSelect() { _onSelect = nullptr; }
  void AddDeSelect(IntDelegate handler) { _onDeSelect = std::move(handler); }
  void RemoveDeSelect() { _onDeSelect = nullptr; }
  void CallSelectFunc(int index, int level, const platform::Value& data);

  // Scrolls to a row in use; nothing for a row that is not drawn.
  virtual void GotoIndex(int index, bool anim = false, Callback callback = nullptr);
  virtual void OnRenderClick(platform::PointerEventData& eventData);
  // Moves, on childTree's parent level and every level above, the rows after the child's row
  // by dy (0: the child's height + 2 × childTreeOffset.y, down when opening, up when closing).
  void AdjustPostion(CTree* childTree, bool addState, float offsetY);

  // A level that cannot drag hands every drag event to its parent level.
  void OnInitializePotentialDrag(platform::PointerEventData& eventData) override;
  void OnBeginDrag(platform::PointerEventData& eventData) override;
  void OnDrag(platform::PointerEventData& eventData) override;
  void OnEndDrag(platform::PointerEventData& eventData) override;

  // Authored on the template (also written by scripts and by the parent level).
  CList::DragMode dragMode = CList::DragMode::Follow;  // not read by the tree
  float dragThreshold = 0.25f;                         // not read by the tree
  platform::Vector2 pad;
  platform::Ref<CBaseRender> renderPrefab;
  platform::Vector2 childTreeOffset;
  bool autoFold = false;
  bool autoSelectChildFirstRender = false;
  int level = 1;
  bool canDrag = true;
  platform::Ref<CTree> parentTree;
  platform::Ref<CBaseRender> parentRender;

 protected:
  void OnInit() override;
  void OnUpdate() override;
  void OnDimensionsChange() override { CalculateMaxShowNum(); }
  void OnDestroy() override;

  virtual void OnPositionChange(const platform::Vector2& /*pos*/) { DrawList(); }
  virtual void CalculateMaxShowNum();
  virtual platform::Vector2 GetRenderPos(int index, const platform::Vector2& offset) const;
  virtual std::unique_ptr<TreeRender> CreateItemRender();
  virtual int GetDrawRendererStartIndex() const;
  virtual void ResetRenderPool();
  virtual void DrawList();

  bool _dataChanged = true;
  int maxShowNum = 0;
  int _startIndex = -1;

 private:
  friend void uikit::RegisterTypes();

  float Pitch() const { return ItemHeight() + pad.y; }
  // The first row in use whose index is above `index`.
  std::vector<std::pair<int, TreeRender*>>::iterator RowsAfter(int index);
  bool HandsDragsOn() const { return !canDrag && parentTree; }
  TreeRender& GetOneRender();
  void DrawChildTree(TreeRender& row);
  void OnChildTreeArrived(TreeRender& row, std::uint64_t generation, platform::GameObject* object);
  void LoadChildTemplate(TreeRender& row, CTree& child);
  // The child level's row template from a load answer; a different template than before
  // discards the pooled rows cloned from the old one.
  void TakeRowTemplate(CBaseRender* prefab, const ItemVoPtr& handle, const std::string& name);
  void SetUpChildTree(TreeRender& row, CTree& child);
  void RemoveChildTree(TreeRender& row);
  void PoolChildTree(CTree& child);
  void PlaceChildTree(const CBaseRender& view, CTree& child, const platform::Vector2& offset) const;
  void ChangeParentTreeWidth(CTree& child);
  void RememberChildInParent(int index);
  void DestroyAvailableRenders();
  void GiveBackTemplate();

  TreeRender::Factory itemRender = [] { return std::make_unique<TreeRender>(); };
  bool _doSelectTag = false;
  platform::LuaTable luaItemRender;
  platform::LuaTable luaDataProvider;
  platform::Value::List dataProvider;
  SelectDelegate _onSelect;
  IntDelegate _onDeSelect;
  std::optional<std::vector<int>> hasSelectList;
  std::vector<std::unique_ptr<TreeRender>> _drawingRenders;
  std::vector<std::unique_ptr<TreeRender>> _availableRenders;
  std::unordered_map<int, bool> selectIndexDic;
  // Rows in use by row index, sorted by index: the moves walk a contiguous tail of it.
  std::vector<std::pair<int, TreeRender*>> renderIndexDic;
  // Row indexes in use whose child level is open: what GetRenderPos adds below them.
  std::set<int> openRows;
  std::vector<platform::Ref<CTree>> _availableCtree;
  // The handle of the row template, given back when the level is destroyed.
  ItemVoPtr renderPrefabHandle;
  std::string renderPrefabName;
};

}  // namespace kova
