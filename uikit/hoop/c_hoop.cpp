/*
 * Runs a carousel: a limited number of item views stand on a ring, and the one at 270 degrees is
 * the front. SetDataProvider places and fills the views; drags, clicks and the Goto methods then
 * turn the ring, at once through Rotate or over several frames through _backAngle and Update. Each
 * turn ends in SortItemTopClass, which orders the views by depth, refills a neighbour when there
 * are more items than views, and reports a change of front. _mapAngle holds the ring angles,
 * _beRenderRool is sorted with the front last, and _renderIndex keeps the fixed order of places.
 */
#include "uikit/hoop/c_hoop.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "uikit/util/kova_ui_util.h"
#include "uikit/util/lua_array.h"

namespace kova {

using platform::PointerEventData;
using platform::Value;
using platform::Vector2;

namespace {

constexpr float kDegToRad = 0.017453292f;
constexpr float kFront = 270;

// Depth key of a ring angle: grows from 90 at the back to 270 at the front.
float CompareRate(float angle) {
  // Folds the ring's two sides together, so views at equal depth get equal keys: 45 and 135 both
  // give 135, 315 and 225 both give 225. Expects an angle in [0, 360].
  if (angle >= 90 && angle < 270) return angle;
  if (angle >= 0 && angle < 90) return 180 - angle;
  return 540 - angle;
}

// Into [0, 360], however far outside.
float Wrap360(float angle) {
  if (angle >= 0 && angle <= 360) return angle;
  // fmod keeps the sign, hence the correction below: -30 becomes 330, 750 becomes 30.
  angle = std::fmod(angle, 360.0f);
  if (angle < 0) angle += 360;
  return angle;
}

}  // namespace

void CHoop::SetLuaDataProvider(const platform::LuaTable& value) {
  luaDataProvider = value;
  SetDataProvider(ArrayItems(value));
}

float CHoop::ItemWidth() const { return itemRenderPrefab ? itemRenderPrefab->Width() : 0; }
float CHoop::ItemHeight() const { return itemRenderPrefab ? itemRenderPrefab->Height() : 0; }

void CHoop::SetDataProvider(Value::List value) {
  _dataProvider = std::move(value);
  _count = std::max(0, std::min(maxShowNum, DataCount()));
  if (_count == 0) return;

  _angleList.clear();
  _tempSortLs.clear();
  _renderIndex.clear();
  for (int k = 0; k < _count; ++k) {
    // Place 0 starts at the front. Four views get 270, 360, 90 and 180; the sum stays below 630,
    // so one subtraction is enough.
    float angle = 360.0f / static_cast<float>(_count) * static_cast<float>(k) + kFront;
    if (angle > 360) angle -= 360;
    _angleList.push_back(angle);
  }
  // The views in use go back to the pool before new ones are requested, so new data reuses them
  // and templates are instantiated only when the pool runs out.
  for (BaseRender* render : _beRenderRool) {
    render->Render()->gameObject()->SetActive(false);
    _mapAngle.erase(render);
    _dataIndex.erase(render);
    _renderPool.push_back(render);
  }
  _beRenderRool.clear();

  const int n = DataCount();
  const std::string baseName = itemRenderPrefab ? itemRenderPrefab->gameObject()->name() : std::string();
  for (int k = 0; k < _count; ++k) {
    BaseRender* render = GetItemRender();
    _beRenderRool.push_back(render);
    _tempSortLs.push_back(render);
    _renderIndex.push_back(render);
    render->Render()->gameObject()->SetName(baseName + std::to_string(k));
    SetItemPos(render, _angleList[k]);
    // With more items than views, the later places show the end of the list, so turning backwards
    // from item 0 reaches the last item. With 10 items and 5 views, places 0 to 4 show items 0, 1,
    // 2, 8 and 9.
    const bool fromTheEnd = n > maxShowNum && k > _count / 2;
    ShowData(render, fromTheEnd ? k - _count + n : k);
  }
  SortItemTopClass();
}

void CHoop::GotoIndex(std::int32_t place) {
  if (place < 0 || place >= static_cast<int>(_renderIndex.size())) {
    throw platform::IndexOutOfRangeException("No carousel place at index " + std::to_string(place));
  }
  Rotate(kFront - _mapAngle[_renderIndex[place]]);
  if (_onCenter && !_beRenderRool.empty()) {
    const Value data = _beRenderRool.back()->data();
    _onCenter(data);
  }
}

// Turns by one place towards larger angles, which brings the previous place to the front: with
// four views, the one at 180 moves to 270. Only sets up the turn, which Update carries out;
// ignored while another turn is running.
void CHoop::GotoLast() {
  if (_isBack || DataCount() < 2 || _count <= 0) return;
  _backAngle = 360.0f / static_cast<float>(_count);
  _isBack = true;
  _deltaX = 1;
  _isNeedRefresh = true;
}

void CHoop::GotoNext() {
  if (_isBack || DataCount() < 2 || _count <= 0) return;
  _backAngle = -360.0f / static_cast<float>(_count);
  _isBack = true;
  _deltaX = -1;
  _isNeedRefresh = true;
}

void CHoop::Rotate(float angle) {
  if (!std::isfinite(angle)) return;
  // The stored angle is the ring angle without offsetAngle, which SetItemPos adds for display
  // only.
  for (BaseRender* render : _beRenderRool) SetItemPos(render, Wrap360(_mapAngle[render] + angle));
  SortItemTopClass();
}

float CHoop::RingAngle(const BaseRender* render) const {
  auto it = _mapAngle.find(render);
  return it == _mapAngle.end() ? 0 : it->second;
}

// OnDrag and Curve divide by the radius, so both ask this first.
bool CHoop::HasRing() const { return radius != 0 && std::isfinite(radius); }

void CHoop::SetItemPos(BaseRender* render, float angle) {
  _mapAngle[render] = angle;
  const float d = angle + offsetAngle;
  Vector2 position;
  if (HasRing()) {
    // The ring is a circle tilted by rotationX: with radius 100, a tilt of 30 and no offset, the
    // front view lies at (0, -50). A tilt of 0 flattens the ring to a horizontal line.
    position = {radius * std::cos(d * kDegToRad),
                radius * std::sin(d * kDegToRad) * std::sin(static_cast<float>(rotationX) * kDegToRad)};
  }
  const float s = GetScale(d);
  CBaseRender* view = render->Render();
  platform::RectTransform* rect = view->rectTransform();
  rect->SetLocalScale({s, s, s});
  rect->SetLocalPosition({0, 0, 0});
  rect->SetAnchoredPosition(position);
  platform::GameObject* object = view->gameObject();
  // A flat ring has its back views on the same line as the front ones, so the back half is hidden.
  if (!is3D && d > 5 && d < 175) {
    object->SetActive(false);
    return;
  }
  object->SetActive(true);
  const float alpha = GetAlpha(d);
  if (std::fabs(alpha - 1) > 0.00001f) KovaUIUtil::SetGroupAlpha(object, alpha);
}

// Blends from 1 at the front to `minimum` at the back by the sine of the angle. With a positive
// radius and minimum 0.5, 270 degrees gives 1, 0 gives 0.75 and 90 gives 0.5.
float CHoop::Curve(float displayAngle, float minimum) const {
  if (std::fabs(minimum - 1) < 0.00001f || !HasRing()) return 1;
  const float t = radius * std::sin(displayAngle * kDegToRad);
  const float middle = minimum * 0.5f + 0.5f;
  const float half = (1 - minimum) * 0.5f;
  if (t < 0) return middle + std::fabs(t) / radius * half;
  return middle - t / radius * half;
}

void CHoop::SortItemTopClass() {
  if (_beRenderRool.empty()) return;
  // Whole-degree keys and a stable sort keep views of nearly equal depth, such as a left and right
  // pair, from swapping order through rounding.
  std::stable_sort(_beRenderRool.begin(), _beRenderRool.end(), [this](BaseRender* a, BaseRender* b) {
    return static_cast<int>(CompareRate(_mapAngle[a])) < static_cast<int>(CompareRate(_mapAngle[b]));
  });
  for (std::size_t i = 0; i < _beRenderRool.size(); ++i) {
    // Later siblings draw on top, so the front view, last in the list, gets the highest index.
    _beRenderRool[i]->Render()->transform()->SetSiblingIndex(static_cast<int>(i));
  }
  BaseRender* front = _beRenderRool.back();
  if (_curRender != nullptr) {
    const int n = DataCount();
    // Keeps the neighbour about to come forward in step with the front's item. With 10 items, 5
    // views and item 2 at place 2, moving on refills place 3 from item 8 to item 3. Both indices
    // wrap at their ends.
    if (n > maxShowNum && _isNeedRefresh && _count > 0) {
      int i = _dataIndex[front];
      int p = PlaceOf(front);
      if (_deltaX < 0) {
        p = (p + 1) % _count;
        i = (i + 1) % n;
      } else {
        p = p <= 0 ? _count - 1 : p - 1;
        i = i <= 0 ? n - 1 : i - 1;
      }
      BaseRender* neighbour = _renderIndex[p];
      if (_dataIndex[neighbour] != i) ShowData(neighbour, i);
    }
    if (front != _curRender && n >= maxShowNum && _onCenterChange) {
      // The handler receives the item that has left the front. _curRender is updated before the
      // call, so a handler that turns the ring again compares against the new front, and the
      // return keeps this older `front` from overwriting its result.
      const Value data = _curRender->data();
      _curRender = front;
      _onCenterChange(data);
      return;
    }
  }
  _curRender = front;
}

// Finds the next view by ring angle, larger for a positive direction and smaller otherwise,
// wrapping at the ends. A view that is not listed is returned unchanged.
BaseRender* CHoop::GetPlusMinusRender(BaseRender* render, float direction) {
  std::stable_sort(_tempSortLs.begin(), _tempSortLs.end(),
                   [this](BaseRender* a, BaseRender* b) { return _mapAngle[a] < _mapAngle[b]; });
  auto it = std::find(_tempSortLs.begin(), _tempSortLs.end(), render);
  if (it == _tempSortLs.end()) return render;
  const auto size = static_cast<std::ptrdiff_t>(_tempSortLs.size());
  std::ptrdiff_t index = it - _tempSortLs.begin();
  index = direction > 0 ? (index + 1) % size : (index - 1 + size) % size;
  return _tempSortLs[static_cast<std::size_t>(index)];
}

void CHoop::ShowData(BaseRender* render, int dataIndex) {
  _dataIndex[render] = dataIndex;
  render->SetData(_dataProvider[static_cast<std::size_t>(dataIndex)]);
}

int CHoop::PlaceOf(const BaseRender* render) const {
  auto it = std::find(_renderIndex.begin(), _renderIndex.end(), render);
  return it == _renderIndex.end() ? 0 : static_cast<int>(it - _renderIndex.begin());
}

void CHoop::OnBeginDrag(PointerEventData& eventData) {
  if (DataCount() < 2) return;
  _beginDragPos = eventData.position();
  // Touching the ring cancels a running turn, so Update does not work against the finger.
  _isBack = false;
  _isNeedRefresh = true;
}

void CHoop::OnDrag(PointerEventData& eventData) {
  if (DataCount() < 2) return;
  const float dx = eventData.delta().x;
  if (std::fabs(dx) <= 0.00001f) return;
  // Stored before Rotate, since SortItemTopClass reads its sign to choose which neighbour to
  // refill.
  _deltaX = dx;
  // With dragSpeed 1 and radius 300, 10 pixels turn the ring by 3 degrees.
  if (HasRing()) Rotate(dx * dragSpeed * 90 / radius);
}

void CHoop::OnEndDrag(PointerEventData& eventData) {
  if (DataCount() <= 1) return;
  EndDrag(eventData);
  _isNeedRefresh = false;
  SortItemTopClass();
}

void CHoop::EndDrag(PointerEventData& eventData) {
  _deltaX = 0;
  if (static_cast<int>(_beRenderRool.size()) < _count || _beRenderRool.empty()) return;
  BaseRender* front = _beRenderRool.back();
  const float moved = eventData.position().x - _beginDragPos.x;
  const float third = ItemWidth() / 3;
  // A short drag can still move on by one view if the front has left the centre by more than a
  // third of an item's width. At width 300 that means an offset above 100 with the pointer moved
  // less than 101. A drag to the right picks the neighbour at the smaller angle, which then
  // follows the finger's direction.
  if (_count > 1 && front == _curRender && std::fabs(front->Render()->rectTransform()->anchoredPosition().x) > third &&
      std::fabs(moved) < third + 1) {
    front = GetPlusMinusRender(front, -moved);
  }
  _backAngle = kFront - _mapAngle[front];
  if (std::fabs(_backAngle) > 0.0001f) {
    // Update finishes the turn and reports the centred item; a view already in place is reported
    // here instead.
    _isBack = true;
  } else if (_onCenter) {
    const Value data = front->data();
    _onCenter(data);
  }
}

// backSpeed is in degrees per call, not per second. The last step is cut to the remainder, so the
// turn lands exactly: 90 degrees at speed 20 takes steps of 20, 20, 20, 20 and 10.
void CHoop::Update() {
  if (!_isBack) return;
  const float b = _backAngle;
  const float v = backSpeed;
  float step = b;
  bool ended = !(v > 0) || !std::isfinite(v);  // a speed that is not positive ends the turn at once
  if (!ended && b > 0) {
    if (b - v <= 0) ended = true;
    else {
      _backAngle = b - v;
      step = v;
    }
  } else if (!ended) {
    if (b + v >= 0) ended = true;
    else {
      _backAngle = b + v;
      step = -v;
    }
  }
  if (ended) {
    // Cleared before Rotate, whose centre-change handler may start a new turn that must not be
    // wiped out here.
    _isBack = false;
    _backAngle = 0;
  }
  Rotate(step);
  if (ended && _onCenter && !_beRenderRool.empty()) {
    const Value data = _beRenderRool.back()->data();
    _onCenter(data);
  }
}

void CHoop::OnRenderClick(PointerEventData& eventData) {
  platform::GameObject* pressed = eventData.pointerPress();
  CBaseRender* view = pressed != nullptr ? pressed->GetComponent<CBaseRender>() : nullptr;
  if (view == nullptr) return;
  auto it = std::find_if(_beRenderRool.begin(), _beRenderRool.end(),
                         [view](BaseRender* render) { return render->Render() == view; });
  if (it == _beRenderRool.end()) return;
  BaseRender* render = *it;
  if (_onSelect) {
    const Value data = render->data();
    _onSelect(data);
  }
  // Checked after the select handler, so a turn that the handler started is kept.
  if (_isBack) return;
  const float a = _mapAngle[render];
  // Below 90 degrees the way back through 0 is shorter: 45 turns by -135 instead of 225. A click
  // on the front view gives 0, so the next Update ends the turn at once and reports that item as
  // centred.
  _backAngle = a >= 0 && a < 90 ? -(a + 90) : kFront - a;
  _isBack = true;
}

void CHoop::AddChild(platform::RectTransform* rect, const Vector2& position) {
  rect->SetParent(content.Get(), false);
  // Anchored to the middle of the content, so that SetItemPos can give positions relative to the
  // ring's centre.
  rect->SetAnchorMin({0.5f, 0.5f});
  rect->SetAnchorMax({0.5f, 0.5f});
  rect->SetLocalScale({1, 1, 1});
  rect->SetLocalRotation(platform::Quaternion{});
  rect->SetAnchoredPosition(position);
}

BaseRender* CHoop::GetItemRender() {
  if (!_renderPool.empty()) {
    BaseRender* render = _renderPool.back();
    _renderPool.pop_back();
    return render;
  }
  std::unique_ptr<BaseRender> made = CreateItemRender();
  if (!made) throw platform::InvalidOperationException("The carousel's item render class made no item render");
  // _renders owns the item renders; the pool, the lists and the maps hold plain pointers to them.
  _renders.push_back(std::move(made));
  return _renders.back().get();
}

std::unique_ptr<BaseRender> CHoop::CreateItemRender() {
  std::unique_ptr<BaseRender> render = itemType ? itemType() : nullptr;
  if (!render) return nullptr;
  if (!itemRenderPrefab) throw platform::InvalidOperationException("The carousel has no item template");
  platform::GameObject* object = platform::Instantiate(*itemRenderPrefab->gameObject());
  // The template may be an inactive template asset; SetItemPos decides what shows.
  object->SetActive(true);
  auto* view = object->GetComponent<CBaseRender>();
  AddChild(view->rectTransform(), {0, 0});
  if (luaItemRender) render->BindLuaRender(luaItemRender, luaItemRenderOption);
  view->AddClick([this](PointerEventData& e) { OnRenderClick(e); });
  render->SetRender(view);
  return render;
}

void CHoop::Awake() {
  UIBehaviour::Awake();
  // Without a tilt the views stay on one horizontal line, which the flat mode's hiding in
  // SetItemPos relies on.
  if (!is3D) rotationX = 0;
}

void CHoop::OnDestroy() {
  UIBehaviour::OnDestroy();
  luaDataProvider = {};
  _mapAngle.clear();
  _tempSortLs.clear();
  ReleaseRenders();
}

void CHoop::ReleaseRenders() {
  for (auto& render : _renders) render->OnDestroy();
  // The plain pointers are dropped here, while _renders still owns the objects.
  _renderPool.clear();
  _beRenderRool.clear();
  _renderIndex.clear();
  _dataIndex.clear();
  _curRender = nullptr;
}

}  // namespace kova
