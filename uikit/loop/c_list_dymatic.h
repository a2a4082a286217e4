// Stacks the item views of the CList on the same object by their own current sizes (items of
// different heights or widths) instead of the list's grid, keeps the content as long as the
// stack, scrolls an item marked IsChange into view, and gives every at least partly visible item
// its data again after each draw of the list. Main thread. It binds itself to the list at start
// (the list then keeps one render per shown item).
#pragma once

#include "platform/engine.h"
#include "platform/ui.h"
#include "uikit/list/c_list.h"

namespace kova {

class CListDymatic : public platform::Behaviour {
 public:
  CListDymatic() = default;

  // One layout pass.
  void UpdateDrawOnce() { Draw(); }

  bool needUpdate = false;
  bool isVertical = true;
  platform::Vector2 pad;
  platform::Ref<CList> targetList;

 protected:
  void Start() override;
  void Update() override;

 private:
  void Draw();
  void DrawVertical(CList& list);
  void DrawHorizontal(CList& list);
  void OnListDraw();
  void UpdateInViewItem(CList& list);
  // The point, given in the view's parent space, is inside the viewport's rectangle.
  static bool InViewport(CList& list, const platform::Vector3& worldPoint, platform::Vector2& local);
};

}  // namespace kova
