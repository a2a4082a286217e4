/*
 * Draws a list as an endless ring, with pooled item views following the content's scroll position.
 * A position change reaches DrawList, which asks GetDrawRendererStartIndex for the first item of
 * the window; that call also records the centre item and the number of pitches scrolled, which the
 * placement methods read afterwards. Renders whose items leave the window go to the pool, and
 * entering items take them from it. dataChanged forces a rebuild even when the window has not
 * moved. Non-empty lists shorter than maxShowNum get clamped movement instead of unrestricted
 * scrolling.
 */
#include "uikit/loop/c_loop_list.h"

#include <algorithm>
#include <cmath>

namespace kova {

using platform::RectTransform;
using platform::Vector2;
using platform::Vector3;

// Maps a value onto 0 to n - 1. The remainder of a negative value is negative in C++, hence the
// added n: -1 in a ring of 5 gives 4. An empty ring gives 0 and avoids a division by zero.
int RingModulo(std::int64_t value, int n) {
  if (n <= 0) return 0;
  const std::int64_t r = value % n;
  return static_cast<int>(r < 0 ? r + n : r);
}

float CLoopList::LoopPitch() const {
  return mode == Mode::Horizontal ? ItemWidth() + pad.x : ItemHeight() + pad.y;
}

Vector2 CLoopList::GapPos() const {
  const float p = LoopPitch();
  return mode == Mode::Horizontal ? Vector2{p, 0} : Vector2{0, p};
}

void CLoopList::SetCenterIndex(int value) {
  if (value < 0 || value == _centerIndex || value >= DataCount() || content() == nullptr) return;
  StopMovement();
  Vector2 at = content()->anchoredPosition();
  const float p = LoopPitch();
  if (mode == Mode::Horizontal) {
    // Later items lie to the right, so the content moves left to centre them; in the vertical case
    // it moves up. DrawList derives the centre from this position, so it has to be set before the
    // redraw.
    at.x = -static_cast<float>(value) * p;
  } else {
    at.y = static_cast<float>(value) * p;
  }
  content()->SetAnchoredPosition(at);
  // Without this, DrawList would return early whenever the window start came out unchanged.
  dataChanged = true;
  OnDataChange();
  ReSizeWidth();
  CalculateMaxShowNum();
  DrawList();
}

// ---- layout ----

void CLoopList::OnInit() {
  CList::OnInit();
  columns = mode == Mode::Vertical ? 1 : 0;
  const Vector2 m = MaskSize();
  RectTransform* c = content();
  if (c == nullptr) return;  // nothing to lay out until a content is set
  c->SetPivot({0.5f, 0.5f});
  c->SetAnchorMin({0, 0});
  c->SetAnchorMax({1, 1});
  // Position zero centres item 0, because the centre is computed from the distance the content has
  // moved.
  c->SetAnchoredPosition({0, 0});
  c->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, m.x);
  c->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, m.y);
  if (RectTransform* v = viewport()) {
    v->SetAnchorMin({0.5f, 0.5f});
    v->SetAnchorMax({0.5f, 0.5f});
    v->SetPivot({0.5f, 0.5f});
    v->SetAnchoredPosition({0, 0});
    v->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, m.x);
    v->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, m.y);
  }
}

void CLoopList::CalculateMaxShowNum() {
  const float p = LoopPitch();
  int n = 0;
  if (p > 0) {
    const Vector2 m = MaskSize();
    const float L = mode == Mode::Horizontal ? m.x : m.y;
    const float s = mode == Mode::Horizontal ? ItemWidth() : ItemHeight();
    // Counts the pitches needed on each side of a centred item, so the total is always odd. A mask
    // of 500 with items of 100 at pitch 110 gives 200 / 110, rounded up to 2, and thus 5 items. A
    // mask smaller than the item still gives 1.
    const int d = std::max(static_cast<int>(std::ceil((L - s) * 0.5f / p)), 0);
    n = 2 * d + 1;
  }
  if (n != maxShowNum) {
    dataChanged = true;
    OnDataChange();
  }
  maxShowNum = n;
}

void CLoopList::OnDimensionsChange() {
  // The count comes first because OnContentChange compares the data count with maxShowNum to
  // choose the movement type.
  CalculateMaxShowNum();
  ContentChanged(true);
}

void CLoopList::OnContentChange() {
  contentChanged = false;
  const Vector2 m = MaskSize();
  RectTransform* c = content();
  if (c == nullptr) return;
  c->SetPivot({0.5f, 0.5f});
  c->SetAnchorMin({0, 0});
  c->SetAnchorMax({1, 1});
  const int n = DataCount();
  const float p = LoopPitch();
  RectTransform* v = viewport();
  if (n > 0 && n < maxShowNum) {
    SetMovementType(MovementType::Clamped);
    const auto k = static_cast<float>(DrawCount() / 2);
    // Distance the content travels from centring the first item to centring the last. Three items
    // of width 100 at pitch 110 give 220, so the horizontal viewport offsets become -270 and 50.
    // The vertical case extends upwards instead, as the content moves up for later items.
    const auto back = static_cast<float>(n - 1) * p;
    if (mode == Mode::Horizontal) {
      c->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, ItemWidth() + k * p * 2);
      if (v != nullptr) {
        v->SetOffsetMin({-back - ItemWidth() / 2, -m.y / 2});
        v->SetOffsetMax({ItemWidth() / 2, m.y / 2});
      }
    } else {
      c->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, ItemHeight() + k * p * 2);
      if (v != nullptr) {
        v->SetOffsetMin({-m.x / 2, -ItemHeight() / 2});
        v->SetOffsetMax({m.x / 2, back + ItemHeight() / 2});
      }
    }
    return;
  }
  // Reached by an empty list as well as by one long enough to fill the window.
  SetMovementType(MovementType::Unrestricted);
  c->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, m.x);
  c->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, m.y);
  if (v != nullptr) {
    v->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, ItemWidth() + pad.x);
    v->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, ItemHeight() + pad.y);
  }
}

platform::Bounds CLoopList::GetBounds() {
  if (!contentChanged) return _loopBounds;
  Vector2 size = MaskSize();
  // One item plus half the draw count, rounded down, in pitches on both sides: 5 drawn items of
  // 100 at pitch 110 give 100 + 2 * 110 * 2 = 540.
  const float extent = (mode == Mode::Horizontal ? ItemWidth() : ItemHeight()) +
                       static_cast<float>(DrawCount() / 2) * LoopPitch() * 2;
  (mode == Mode::Horizontal ? size.x : size.y) = extent;
  if (_expandNum != _scrollNum) {
    const Vector2 gap = GapPos();
    const auto grow = static_cast<float>(2 * (_scrollNum - _expandNum));
    size = size + Vector2{gap.x * grow, gap.y * grow};
    _expandNum = _scrollNum;
  }
  _loopBounds = {{0, 0, 0}, {size.x / 2, size.y / 2, 0}};
  return _loopBounds;
}

// ---- the ring ----

int CLoopList::GetDrawRendererStartIndex() const {
  // Although const, this updates _scrollNum and _centerIndex, so it must run before GetRenderGap
  // and GetRenderPos. The early return leaves both at their earlier values.
  const int n = DataCount();
  const float p = LoopPitch();
  if (n == 0 || p <= 0 || content() == nullptr) return 0;
  const float q = Along(content()->anchoredPosition());
  // Rounds the distance to whole pitches without its sign: at pitch 110, a position of 230 or -230
  // gives 2.
  _scrollNum = static_cast<int>(std::floor((std::fabs(q) + p / 2) / p));
  int centre = RingModulo(_scrollNum, n);
  const bool towardsEarlier = mode == Mode::Horizontal ? q > 0 : q < 0;
  // The sign comes back in here: in a horizontal ring of 10, position -230 centres item 2 and 230
  // centres item 8. A centre of 0 is left alone, since n itself is not a valid index.
  if (towardsEarlier && centre > 0) centre = n - centre;
  _centerIndex = centre;
  const int h = std::max((DrawCount() - 1) / 2, 0);
  return ClampIndex(RingModulo(static_cast<std::int64_t>(centre) - h, n));
}

int CLoopList::GetRenderGap(int index) const {
  const int n = DataCount();
  if (index == _centerIndex) return 0;
  if (n <= 1 || index < 0 || index >= n) return kNoGap;
  // Signed steps from the centre by the shorter way round, with ties going forward. In a ring of
  // 10 centred on 8, item 1 is 3 steps ahead and item 6 gives -2.
  const int forward = RingModulo(static_cast<std::int64_t>(index) - _centerIndex, n);
  const int backward = n - forward;
  return forward <= backward ? forward : -backward;
}

Vector2 CLoopList::GetRenderPos(int index, const Vector2& /*offset*/) const {
  const float p = LoopPitch();
  const auto g = static_cast<float>(GetRenderGap(index));
  const auto s = static_cast<float>(_scrollNum);
  const float q = Along(content()->anchoredPosition());
  // Adds the scrolled pitches back so that the item cancels the content's movement. With the
  // content at -230 and pitch 110, the centre item is placed at 220, leaving the two 10 apart.
  if (mode == Mode::Horizontal) return {q >= 0 ? p * (g - s) : p * (g + s), 0};
  // Later items below the centre: the centre sits at −s pitches when moved up, +s when down.
  return {0, q >= 0 ? -p * (g + s) : -p * (g - s)};
}

Vector3 CLoopList::GetRenderScale(BaseRender& render) {
  const float p = LoopPitch();
  CBaseRender* view = render.Render();
  if (lerpScale >= 1 || p <= 0 || view == nullptr) return {1, 1, 1};
  const RectTransform* maskRect = mask ? mask->rectTransform() : SelfTransform();
  const Vector3 local = maskRect->InverseTransformPoint(view->transform()->position());
  const float w = mode == Mode::Horizontal ? local.x : local.y;
  const float v = p / 2;
  // t falls from 1 at the mask's origin to 0 at half a pitch and stays there. With lerpScale 0.8
  // and pitch 110, a view 27.5 away has t 0.5 and scale 0.9.
  const float t = 1 - std::fabs(std::clamp(w, -v, v)) / v;
  const float scale = lerpScale + (1 - lerpScale) * t;
  return {scale, scale, scale};
}

// ---- drawing ----

int CLoopList::WindowOffset(int index) const { return RingModulo(static_cast<std::int64_t>(index) - startIndex, DataCount()); }

void CLoopList::Release(std::size_t drawingPosition) {
  // The render is moved out before its slot is erased, as erasing first would destroy it.
  std::unique_ptr<BaseRender> render = std::move(drawingRenders[drawingPosition]);
  drawingRenders.erase(drawingRenders.begin() + static_cast<std::ptrdiff_t>(drawingPosition));
  ForgetIndexOf(*render);
  availableRenders.push_back(std::move(render));
}

void CLoopList::DrawList() {
  if (!renderPrefab || LoopPitch() <= 0) return;
  const int s = GetDrawRendererStartIndex();
  if (!dataChanged && s == startIndex) return;
  // Runs on a rebuild too, so the callback can receive the same centre twice in a row.
  if (onChange) onChange(_centerIndex);
  startIndex = s;
  const int b = DrawCount();
  const int n = DataCount();
  if (dataChanged) {
    _expandNum = 0;
    ContentChanged(true);
    ResetRenderPool(static_cast<int>(drawingRenders.size()));
    // With no index registered, the fill loop below sets up every item of the window afresh.
    renderIndexDic.clear();
    dataChanged = false;
  } else {
    if (n < maxShowNum) return;  // a short list keeps all its items drawn
    // Every render whose item left the window goes back to the pool, however far the move.
    for (std::size_t i = drawingRenders.size(); i-- > 0;) {
      // Going from the back keeps the positions still to be visited valid while Release erases
      // entries.
      CBaseRender* view = drawingRenders[i]->Render();
      // The offset is counted round the ring: with 10 items, start 8 and 5 drawn, item 1 has
      // offset 3 and stays, while item 4 has offset 6 and goes.
      if (view == nullptr || WindowOffset(view->Index) >= b) Release(i);
    }
  }
  for (int k = 0; k < b; ++k) {
    const int index = RingModulo(static_cast<std::int64_t>(s) + k, n);
    if (renderIndexDic.count(index) != 0) continue;
    std::unique_ptr<BaseRender> render;
    if (!availableRenders.empty()) {
      render = std::move(availableRenders.back());
      availableRenders.pop_back();
    } else {
      render = CreateItemRender();
      if (!render) return;
    }
    render->SetActive(true);
    render->SetData(GetItemData(index));
    BaseRender* taken = render.get();
    renderIndexDic[index] = taken;
    drawingRenders.push_back(std::move(render));
    CBaseRender* view = taken->Render();
    if (view == nullptr) continue;
    view->Index = index;
    view->SetSelect(IsSelected(index));
    view->gameObject()->SetName(renderPrefab->gameObject()->name() + std::to_string(index));
    view->transform()->SetLocalPosition({0, 0, 0});
    view->rectTransform()->SetAnchoredPosition(GetRenderPos(index, {0, 0}));
    // Must follow the positioning, because the scale is computed from the view's world position.
    view->transform()->SetLocalScale(GetRenderScale(*taken));
    view->gameObject()->SetActive(true);
  }
  // In window order: the first render is the window's start, the last its end.
  std::stable_sort(drawingRenders.begin(), drawingRenders.end(), [this](const auto& a, const auto& b2) {
    // Sorting by plain index would break where the window wraps: the order wanted is 8, 9, 0, 1,
    // 2.
    const int ia = a->Render() != nullptr ? WindowOffset(a->Render()->Index) : 0;
    const int ib = b2->Render() != nullptr ? WindowOffset(b2->Render()->Index) : 0;
    return ia < ib;
  });
}

void CLoopList::OnPositionChange(const Vector2& /*pos*/) {
  DrawList();
  // Scales change with every movement, even when DrawList returned early because the window start
  // stayed the same.
  if (lerpScale >= 1) return;
  for (const auto& render : drawingRenders) {
    if (CBaseRender* view = render->Render()) view->transform()->SetLocalScale(GetRenderScale(*render));
  }
}

void CLoopList::OnEndDrag(platform::PointerEventData& eventData) {
  switch (dragMode) {
    case DragMode::Follow:
      CList::OnEndDrag(eventData);
      return;
    case DragMode::Adhere: {
      const Vector2 d = eventData.position() - beginDragPos;
      const float swipe = Along(d);
      if (std::fabs(swipe) <= dragThreshold) return;
      // A swipe left (horizontal) or up (vertical) shows later items.
      const float sign = swipe > 0 ? -1.0f : 1.0f;
      const Vector2 gap = GapPos();
      // Moves exactly one pitch however long the swipe was: at pitch 110, a swipe of -300 scrolls
      // by 110.
      Scroll({gap.x * sign, gap.y * sign}, true);
      return;
    }
    case DragMode::FollowAndAdhere: {
      CCanvas::OnEndDrag(eventData);
      const float p = LoopPitch();
      if (p <= 0 || content() == nullptr) return;
      Vector2 at = content()->anchoredPosition();
      float& along = mode == Mode::Horizontal ? at.x : at.y;
      // Snaps to the nearest whole pitch, writing through the reference into at: -230 at pitch 110
      // becomes -220, which centres item 2.
      along = std::round(along / p) * p;
      ScrollTo(at, true);
      return;
    }
  }
}

void CLoopList::OnDestroy() {
  CList::OnDestroy();
  // Cleared so that a later DrawList finds no callback to run.
  onChange = nullptr;
}

}  // namespace kova
