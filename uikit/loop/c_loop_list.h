// A list on an endless ring along one axis: after the last item the first comes again, the
// content scrolls without bounds, the item nearest the view centre is the centre item (reported
// on every step), items shrink with their distance from the centre, and a list shorter than the
// view scrolls between its ends instead. Main thread. Build it like CList.
// Choices a caller should know:
// - A move of several items (a fling, a jump) releases every render that left the window and
//   fills every index that entered it; DrawCount renders are in use after every draw.
// - Vertical: later items lie below the centre item (as a vertical CList has them); Adhere steps
//   one pitch (a swipe up shows later items); a FollowAndAdhere release ends the scroll view's
//   drag and then snaps to the nearest pitch.
// - Without data or with a pitch of 0 nothing is drawn and no ring arithmetic divides by zero.
#pragma once

#include <cstdint>
#include <limits>

#include "uikit/list/c_list.h"

namespace kova {

class CLoopList : public CList {
 public:
  enum class Mode { Horizontal = 0, Vertical = 1 };
  static constexpr int kNoGap = std::numeric_limits<std::int32_t>::max();

  CLoopList() = default;

  int CenterIndex() const { return _centerIndex; }
  // Jumps so that `value` is the centre item and redraws; ignored for a negative value, the
  // current centre and an index without item.
  void SetCenterIndex(int value);
  void AddChange(IntDelegate handler) { onChange = std::move(handler); }
  void RemoveChange() { onChange = nullptr; }
  int DrawCount() const { return std::min(DataCount(), maxShowNum + 2); }
  platform::Vector2 GapPos() const;
  // The signed steps from the centre item to `index` around the ring (the shorter way, forward
  // on a tie); kNoGap for an index outside the data or a single item. Constant time.
  int GetRenderGap(int index) const;
  virtual platform::Vector3 GetRenderScale(BaseRender& render);

  void OnEndDrag(platform::PointerEventData& eventData) override;
  platform::Bounds GetBounds() override;

  Mode mode = Mode::Horizontal;
  float lerpScale = 0.9f;

 protected:
  void OnInit() override;
  void OnContentChange() override;
  void OnDimensionsChange() override;
  void OnDestroy() override;
  void OnPositionChange(const platform::Vector2& pos) override;
  void DrawList() override;
  platform::Vector2 GetRenderPos(int index, const platform::Vector2& offset) const override;
  int GetDrawRendererStartIndex() const override;
  void CalculateMaxShowNum() override;

 private:
  float LoopPitch() const;
  float Along(const platform::Vector2& v) const { return mode == Mode::Horizontal ? v.x : v.y; }
  // The window's position of a data index: 0 for the start, DrawCount − 1 for its end, more
  // for an index outside it.
  int WindowOffset(int index) const;
  void Release(std::size_t drawingPosition);

  int _expandNum = 0;
  // Written by the start-index step, which the list's drawing calls as a query.
  mutable int _scrollNum = 0;
  mutable int _centerIndex = -1;
  IntDelegate onChange;
  platform::Bounds _loopBounds;
};

// The non-negative remainder of a ring position; 0 for an empty ring.
int RingModulo(std::int64_t value, int n);

}  // namespace kova
