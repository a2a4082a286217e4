// A window panel: a close button (its click sound becomes "mainTab" and its click closes), a
// title, and its own sorting canvas made on first use (override sorting, order 0, even over a
// canvas the object already had). Main thread.
#pragma once

#include <functional>
#include <string>

#include "platform/ui.h"
#include "uikit/controls/c_button.h"
#include "uikit/listener/ui_event_listener.h"
#include "uikit/widgets/c_label.h"

namespace kova {

class CPanel : public platform::UIBehaviour {
 public:
  CPanel() = default;

  platform::Canvas* canvas();
  platform::GraphicRaycaster* graphicRaycaster();
  int SortingOrder();
  // Override sorting on, the order set, then the sorting-order handler.
  void SetSortingOrder(int value);
  bool IgnoreReversedGraphics();
  void SetIgnoreReversedGraphics(bool value);

  void ShowClose(bool show);
  void AddClose(std::function<void()> callback) { _onClose = std::move(callback); }
  void RemoveClose() { _onClose = nullptr; }
  void AddSortingOrderChange(UIEventListener::IntDelegate f) { _onSortingOrderChange = std::move(f); }
  void RemoveSortingOrderChange() { _onSortingOrderChange = nullptr; }
  void SetTitle(const std::string& name);
  void OnCloseBtnClick(platform::PointerEventData& eventData);

  // Authored on the template.
  platform::Ref<CButton> btnClose;
  platform::Ref<CLabel> txtTitle;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  std::function<void()> _onClose;
  platform::Ref<platform::Canvas> _canvas;
  platform::Ref<platform::GraphicRaycaster> _graphicRaycaster;
  UIEventListener::IntDelegate _onSortingOrderChange;
};

}  // namespace kova
