// The toolkit's virtualised list and grid: a data list shown through item renders cloned from
// one template, only for the items in view plus one row; scrolling re-targets the renders of
// items that left the view. One row (columns 0), one column (1) or a grid (2+), with margins,
// gaps, centring, an extra column on wide screens, jumps to an index, selection by data index
// and three drag modes. Main thread. The list owns its renders and the template handle; it
// gives back its references to the scripts' tables when they are replaced and when it goes.
// Build it like its base (inactive, mask set, then activated); drawing starts in the late step
// after the template is present. An item pitch of 0 draws nothing.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/lua.h"
#include "uikit/agent/item_vo.h"
#include "uikit/render/base_render.h"
#include "uikit/render/c_base_render.h"
#include "uikit/scroll/c_canvas.h"

namespace kova {

class CList : public CCanvas {
 public:
  enum class DragMode { Follow = 0, Adhere = 1, FollowAndAdhere = 2 };
  using IntDelegate = UIEventListener::IntDelegate;
  // Makes the logic object of one render (the list's "item render class").
  using RenderFactory = std::function<std::unique_ptr<BaseRender>()>;

  CList() = default;
  ~CList() override;

  // Item measures, 0 without a template: its sprite size times itemScale, and the vector from
  // a cell's top-left corner to the item's pivot.
  float ItemWidth() const;
  float ItemHeight() const;
  float ItemWidthOffset() const;
  float ItemHeightOffset() const;
  platform::Vector2 ItemOffset() const { return {ItemWidthOffset(), -ItemHeightOffset()}; }

  // ---- data ----
  int DataCount() const { return static_cast<int>(dataProvider.size()); }
  // Null outside [0, DataCount).
  platform::Value GetItemData(int index) const;
  const platform::Value::List& DataProvider() const { return dataProvider; }
  // Trimmed to dataCountLimit; the selection is cleared without events.
  void SetDataProvider(platform::Value::List value);
  const platform::LuaTable& LuaDataProvider() const { return luaDataProvider; }
  // The table's items 1..n, tables kept by reference (setData gets the script's own tables).
  void SetLuaDataProvider(const platform::LuaTable& value);
  void AppendData(const platform::Value& vo, bool goTo = false, bool anim = false);
  // A script array's items, or a list's, in order; goTo jumps to the first appended item.
  void AppendDataList(const platform::Value& list, bool goTo = false, bool anim = false);
  void DataChanged(bool updateNow);

  // ---- template and render class ----
  const platform::LuaTable& LuaItemRender() const { return luaItemRender; }
  // Without an assigned template, the class's `resUrl` text becomes RenderPrefabPath.
  void SetLuaItemRender(const platform::LuaTable& value);
  const platform::LuaTable& LuaItemRenderOption() const { return luaItemRenderOption; }
  // The option table's `nScale` becomes itemScale.
  void SetLuaItemRenderOption(const platform::LuaTable& value);
  const std::string& RenderPrefabPath() const { return renderPrefabPath; }
  // A different path drops the template and asks the host for the new one.
  void SetRenderPrefabPath(const std::string& path);
  void SetItemRender(RenderFactory factory) { itemRender = std::move(factory); }

  // ---- renders ----
  const std::vector<std::unique_ptr<BaseRender>>& DrawingRenders() const { return drawingRenders; }
  // The script instances of the drawn renders, in pool order.
  std::vector<platform::LuaTable> LuaItemRenders() const;
  int getStartIndex() const { return startIndex; }
  int MaxShowNum() const { return maxShowNum; }
  void AddDraw(std::function<void()> handler) { onDraw = std::move(handler); }
  void RemoveDraw() { onDraw = nullptr; }
  // Every drawn render tweens in, only the last of the pool gets onComplete; before the first
  // draw, waits for it.
  void ItemTweenIn(const platform::LuaFunction& onComplete = {});
  void ItemTweenOut();

  // ---- scrolling ----
  // Draws first when the data changed; the index is not clamped here (the scroll clamps).
  virtual void GotoIndex(int index, bool anim = false, Callback callback = nullptr);
  virtual void MoveStep(int step, bool anim = false, Callback callback = nullptr);
  int ClampIndex(int index) const;

  // ---- selection (by data index: it survives scrolling) ----
  virtual int SelectIndex();
  virtual void SetSelectIndex(int value);
  std::vector<int>& SelectList();
  // Deselects the old entries, cuts the new list to maxSelectNum, selects what remains.
  void SetSelectList(std::vector<int> value);
  void SetLuaSelectList(const platform::LuaTable& value);
  bool IsSelected(int index) const;
  // Beyond maxSelectNum: the warning "可选择数量已达到上限" in the engine log, nothing changes.
  void AppendSelect(int index);
  void DeSelect(int index);
  void ClearSelect();
  // The stored state, the drawn item's look (needSelectItem), then onSelect or onDeSelect.
  void SetRenderSelect(int index, bool value);
  virtual void OnRenderClick(platform::PointerEventData& eventData);
  void AddSelect(IntDelegate handler) { onSelect = std::move(handler); }
  void RemoveSelect() { onSelect = nullptr; }
  void AddDeSelect(IntDelegate handler) { onDeSelect = std::move(handler); }
  void RemoveDeSelect() { onDeSelect = nullptr; }
  void AddDataRequest(IntDelegate handler) { onDataRequest = std::move(handler); }
  void RemoveDataRequest() { onDataRequest = nullptr; }
  void AddAdhere(IntDelegate handler) { onAdhere = std::move(handler); }
  void RemoveAdhere() { onAdhere = nullptr; }

  // ---- drag modes ----
  void OnBeginDrag(platform::PointerEventData& eventData) override;
  void OnDrag(platform::PointerEventData& eventData) override;
  void OnEndDrag(platform::PointerEventData& eventData) override;

  platform::Bounds GetBounds() override;

  // Authored on the template (also written by scripts).
  int columns = 0;
  float columnsRatio = 0;
  platform::Vector2 pad;
  platform::Vector2 leftTop;
  platform::Vector2 rightBottom;
  float itemScale = 1;
  int dataCountLimit = 0;  // 0 or less: no limit
  int maxSelectNum = 1;    // 0: no limit
  bool canReselect1 = true;
  bool autoCenter = false;
  DragMode dragMode = DragMode::Follow;
  float dragThreshold = 0.25f;
  platform::Ref<CBaseRender> renderPrefab;
  bool managerRenderSelect = true;
  bool needSelectItem = true;
  bool reuseItem = true;
  float minBarSize = 0.08f;
  std::string scrollSound = "listIndexChange";

 protected:
  void OnInit() override;
  void OnUpdate() override;
  void OnDimensionsChange() override { CalculateMaxShowNum(); }
  void LateUpdate() override;
  void OnDestroy() override;

  virtual void OnPositionChange(const platform::Vector2& pos) { DrawList(); }
  virtual void OnDataChange() {}
  virtual void DrawList();
  virtual platform::Vector2 GetRenderPos(int index, const platform::Vector2& offset) const;
  virtual void ResetRenderPool(int num);
  virtual std::unique_ptr<BaseRender> CreateItemRender();
  virtual int GetDrawRendererStartIndex() const;
  virtual void CalculateMaxShowNum();
  virtual void ReSizeWidth();
  virtual void CalculateColumnNum();

  bool dataChanged = true;
  int maxShowNum = 0;
  int startIndex = -1;

 private:
  friend void uikit::RegisterTypes();
  // The ring list draws its own window through the same pools.
  friend class CLoopList;

  // Item size plus gap along the axis the list scrolls: 0 means nothing can be laid out.
  float Pitch() const;
  platform::Vector2 CalculateCenterOffest();
  BaseRender* GetOneRender(int index);
  void ResetRender(BaseRender& render, int index, const platform::Vector2& offset);
  void Park(BaseRender& render);
  void ForgetIndexOf(BaseRender& render);
  void Trim();
  void OnRenderPrefabLoad(const ItemVoPtr& itemVo);
  void GiveBackTemplate();
  void Snap(int target);

  int columnsOriginal = -1;
  std::vector<int> selectList;
  platform::Vector2 beginDragPos;
  platform::LuaTable luaItemRender;
  platform::LuaTable luaItemRenderOption;
  platform::LuaTable luaDataProvider;
  platform::Value::List dataProvider;
  IntDelegate onSelect, onDeSelect, onDataRequest, onAdhere;
  std::function<void()> onDraw;
  RenderFactory itemRender = [] { return std::make_unique<BaseRender>(); };
  std::vector<std::unique_ptr<BaseRender>> drawingRenders;
  std::vector<std::unique_ptr<BaseRender>> availableRenders;
  std::unordered_map<int, bool> selectIndexDic;
  std::unordered_map<int, BaseRender*> renderIndexDic;
  std::string renderPrefabPath;
  ItemVoPtr renderPrefabItemVo;
  bool isResize = false;
  bool isDrawTweenIn = false;
  platform::LuaFunction onItemTweenInComplete;
  int _preDataCount = 0;
  platform::Bounds _bounds;  // the list's own bounds, kept while the data is unchanged
};

}  // namespace kova
