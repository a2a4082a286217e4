// The ring carousel: item renders stand on a ring seen at a slant, the front one at ring angle
// 270; drags turn the ring, a turn to the front runs per rendered frame, clicks bring an item
// to the front. With more data than places the places coming round receive the next items.
// Main thread. The carousel owns its renders and their views; the scripts own data and tables.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/lua.h"
#include "platform/ui.h"
#include "uikit/listener/ui_event_listener.h"
#include "uikit/render/base_render.h"
#include "uikit/render/c_base_render.h"

namespace kova {
namespace uikit {
void RegisterTypes();
}

// Choices where the carousel is silent or its plain reading goes wrong:
// - Rotate brings every angle back into [0, 360] however far it turned (one correction is
//   not enough past a full turn, and the depth sort needs angles in range).
// - A radius of 0 or one that is not finite: every item at the centre with scale and alpha 1,
//   drags do not turn the ring (never a NaN angle). A negative radius mirrors the ring.
// - maxShowNum <= 0 gives no places; GotoLast and GotoNext then do nothing.
// - Each render remembers the index of the data item it shows, so the hand-over of data to the
//   places works with equal items in the data too.
class CHoop : public platform::UIBehaviour,
              public platform::IBeginDragHandler,
              public platform::IDragHandler,
              public platform::IEndDragHandler {
 public:
  // Script-facing; the carousel never reads it.
  enum class HoopMode { FixCenter = 0, FreeDrag = 1 };
  // Makes the logic object of one render (the carousel's "item render class").
  using RenderFactory = std::function<std::unique_ptr<BaseRender>()>;
  using ObjectDelegate = UIEventListener::ObjectDelegate;

  CHoop() = default;

  // ---- data ----
  const platform::Value::List& DataProvider() const { return _dataProvider; }
  // Places, renders and their data made anew; an empty list (or no places) only sets _count 0.
  void SetDataProvider(platform::Value::List value);
  const platform::LuaTable& LuaDataProvider() const { return luaDataProvider; }
  // Keeps the table and sets its array part as DataProvider.
  void SetLuaDataProvider(const platform::LuaTable& value);
  const platform::LuaTable& LuaItemRender() const { return luaItemRender; }
  void SetLuaItemRender(const platform::LuaTable& value) { luaItemRender = value; }
  const platform::LuaTable& LuaItemRenderOption() const { return luaItemRenderOption; }
  void SetLuaItemRenderOption(const platform::LuaTable& value) { luaItemRenderOption = value; }
  // The size of the item template; 0 without one.
  float ItemWidth() const;
  float ItemHeight() const;

  // ---- handlers (each receives a data item) ----
  void AddOnCenter(ObjectDelegate handler) { _onCenter = std::move(handler); }
  void AddSelect(ObjectDelegate handler) { _onSelect = std::move(handler); }
  void ClearSelect() { _onSelect = nullptr; }
  void AddOnCenterChange(ObjectDelegate handler) { _onCenterChange = std::move(handler); }
  void ClearOnCenterChange() { _onCenterChange = nullptr; }

  // ---- turning ----
  // At once turns place `place` to the front, then the front-item handler.
  // IndexOutOfRangeException outside 0 .. places - 1 (and so without data).
  void GotoIndex(std::int32_t place);
  // Starts a turn by one place: the place before (GotoLast) or after (GotoNext) the front comes
  // to the front. Nothing while a turn runs or with fewer than 2 data items.
  void GotoLast();
  void GotoNext();
  // Turns every render in use by `angle` degrees and sorts them by depth.
  void Rotate(float angle);

  // ---- steps ----
  // Nothing to prepare: renders are made as the data needs them (kept for the scripts that call it).
  void InitItemRender() {}
  void EndDrag(platform::PointerEventData& eventData);
  // The item views' click handler: the select handler, then a turn of that item to the front.
  void OnRenderClick(platform::PointerEventData& eventData);
  // Hangs `rect` under content, anchored at its centre, at `position`.
  virtual void AddChild(platform::RectTransform* rect, const platform::Vector2& position);
  void OnBeginDrag(platform::PointerEventData& eventData) override;
  void OnDrag(platform::PointerEventData& eventData) override;
  void OnEndDrag(platform::PointerEventData& eventData) override;

  // The renders in use in place order (place k is entry k), and sorted back to front.
  const std::vector<BaseRender*>& PlaceRenders() const { return _renderIndex; }
  const std::vector<BaseRender*>& DepthOrder() const { return _beRenderRool; }
  // A render's ring angle (without offsetAngle); 0 for a render not in use.
  float RingAngle(const BaseRender* render) const;
  // A turn to the front is running.
  bool IsTurning() const { return _isBack; }
  void SetItemType(RenderFactory factory) { itemType = std::move(factory); }

  // ---- authored fields ----
  bool is3D = true;
  std::int32_t rotationX = 30;  // degrees
  platform::Ref<CBaseRender> itemRenderPrefab;
  float radius = 100;
  float offsetAngle = 0;  // degrees, added for display only
  float dragSpeed = 0.1f;
  float minScale = 0.5f;
  float minAlpha = 0.5f;
  std::int32_t maxShowNum = std::numeric_limits<std::int32_t>::max();
  HoopMode hoopMode = HoopMode::FixCenter;
  platform::Ref<platform::RectTransform> content;
  float backSpeed = 2;  // degrees per rendered frame

 protected:
  void Awake() override;
  // The per-frame step: advances a running turn to the front.
  void Update() override;
  void OnDestroy() override;
  virtual BaseRender* GetItemRender();
  virtual std::unique_ptr<BaseRender> CreateItemRender();

 private:
  friend void uikit::RegisterTypes();

  int DataCount() const { return static_cast<int>(_dataProvider.size()); }
  bool HasRing() const;
  void SetItemPos(BaseRender* render, float angle);
  float GetScale(float displayAngle) const { return Curve(displayAngle, minScale); }
  float GetAlpha(float displayAngle) const { return Curve(displayAngle, minAlpha); }
  float Curve(float displayAngle, float minimum) const;
  void SortItemTopClass();
  BaseRender* GetPlusMinusRender(BaseRender* render, float direction);
  void ShowData(BaseRender* render, int dataIndex);
  int PlaceOf(const BaseRender* render) const;
  void ReleaseRenders();

  RenderFactory itemType = [] { return std::make_unique<BaseRender>(); };
  platform::LuaTable luaItemRender;
  platform::LuaTable luaItemRenderOption;
  platform::LuaTable luaDataProvider;
  std::int32_t _count = 0;
  float _deltaX = 0;
  ObjectDelegate _onCenter;
  ObjectDelegate _onSelect;
  ObjectDelegate _onCenterChange;
  platform::Value::List _dataProvider;
  std::vector<float> _angleList;
  std::vector<std::unique_ptr<BaseRender>> _renders;  // every render made; the lists below point in
  std::vector<BaseRender*> _renderPool;
  std::vector<BaseRender*> _beRenderRool;
  std::vector<BaseRender*> _renderIndex;
  std::unordered_map<const BaseRender*, float> _mapAngle;
  std::unordered_map<const BaseRender*, int> _dataIndex;  // data item each render in use shows
  bool _isBack = false;
  float _backAngle = 0;
  platform::Vector2 _beginDragPos;
  BaseRender* _curRender = nullptr;
  std::vector<BaseRender*> _tempSortLs;
  bool _isNeedRefresh = false;
};

}  // namespace kova
