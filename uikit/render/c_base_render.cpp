/*
 * Turns selection changes and pointer events into background changes and handler calls. A press
 * and the click after it are linked by _currLogicClickIsValid, which OnPointerDown sets and
 * OnPointerClick reads. SetSelect calls its handler last, when the state and the backgrounds have
 * already changed.
 */
#include "uikit/render/c_base_render.h"

#include "platform/lua.h"
#include "uikit/agent/kova_ui_agent.h"
#include "uikit/util/kova_ui_util.h"

namespace kova {

void CBaseRender::SetSelect(bool value) {
  // _isForceSelect starts true, so a first SetSelect(false) still applies the unselected look
  // although _select is already false.
  if (_isForceSelect || value != _select) {
    _select = value;
    if (selectHide) {
      CSprite* source = sourceBg ? sourceBg.Get() : this;
      source->SetAlpha(_select ? 0.0f : 1.0f);
    }
    if (selectBg) {
      selectBg->SetAlpha(1);
      selectBg->gameObject()->SetActive(_select);
    }
    if (_onSelect) _onSelect(_select);
  }
  _isForceSelect = false;
}

std::string CBaseRender::DefultLabel() const { return defaultLabel ? defaultLabel->text() : std::string(); }

void CBaseRender::SetDefultLabel(const std::string& value) {
  if (defaultLabel) defaultLabel->SetText(value);
}

void CBaseRender::SetDefultLabel(const platform::Value& data) {
  const auto* table = data.AsObject<platform::LuaTable>();
  // Two tests, as the value may hold no table at all or an empty table reference.
  if (table == nullptr || !*table) return;
  const platform::Value label = table->Get("label");
  if (label.Is<std::string>() && !label.AsString().empty()) SetDefultLabel(label.AsString());
}

void CBaseRender::OnPointerDown(platform::PointerEventData& eventData) {
  if (!_onLogicClick || KovaUIUtil::IsMultiTouch()) return;
  // Set before the handler runs; set afterwards, it would undo the handler's veto.
  _currLogicClickIsValid = true;
  _onLogicClick(eventData);
}

void CBaseRender::OnPointerUp(platform::PointerEventData& /*eventData*/) {}

void CBaseRender::OnPointerClick(platform::PointerEventData& eventData) {
  if (!_currLogicClickIsValid || KovaUIUtil::IsMultiTouch()) return;
  if (_onClick) _onClick(eventData);
}

void CBaseRender::OnDestroy() {
  CSprite::OnDestroy();
  _onClick = nullptr;
  sourceBg = nullptr;
  selectBg = nullptr;
  KovaUIAgent::Dispose(this);
}

}  // namespace kova
