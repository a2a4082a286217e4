/*
 * Gives a panel its close button, title and sorting order, looking up the canvas and raycaster on
 * first use and caching them. A close click only calls the handler; hiding the panel is left to
 * it.
 */
#include "uikit/controls/c_panel.h"

#include "uikit/agent/kova_ui_agent.h"
#include "uikit/util/kova_ui_util.h"

namespace kova {

void CPanel::Awake() {
  if (!btnClose) return;
  // Replaces whatever click sound the button had before.
  btnClose->clickSound = "mainTab";
  btnClose->AddClick([this](platform::PointerEventData& e) { OnCloseBtnClick(e); });
}

platform::Canvas* CPanel::canvas() {
  if (!_canvas) _canvas = KovaUIUtil::AddCanvas(gameObject(), 0, 0);
  return _canvas.Get();
}

platform::GraphicRaycaster* CPanel::graphicRaycaster() {
  // Asking through canvas() makes sure AddCanvas has run before the raycaster is looked up.
  if (!_graphicRaycaster) _graphicRaycaster = canvas()->GetComponent<platform::GraphicRaycaster>();
  return _graphicRaycaster.Get();
}

int CPanel::SortingOrder() { return canvas()->sortingOrder(); }

void CPanel::SetSortingOrder(int value) {
  // A nested canvas follows its parent's order unless it overrides sorting, so this goes with the
  // new value.
  canvas()->SetOverrideSorting(true);
  canvas()->SetSortingOrder(value);
  if (_onSortingOrderChange) _onSortingOrderChange(value);
}

bool CPanel::IgnoreReversedGraphics() { return graphicRaycaster()->ignoreReversedGraphics(); }
void CPanel::SetIgnoreReversedGraphics(bool value) { graphicRaycaster()->SetIgnoreReversedGraphics(value); }

void CPanel::ShowClose(bool show) {
  if (btnClose) btnClose->gameObject()->SetActive(show);
}

void CPanel::SetTitle(const std::string& name) {
  if (txtTitle) txtTitle->SetText(name);
}

void CPanel::OnCloseBtnClick(platform::PointerEventData& /*eventData*/) {
  if (_onClose) _onClose();
}

void CPanel::OnDestroy() {
  _onClose = nullptr;
  KovaUIAgent::Dispose(this);
}

}  // namespace kova
