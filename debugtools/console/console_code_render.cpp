#include "debugtools/console/console_code_render.h"

#include "debugtools/console/console_ui_lookup.h"
#include "foundation/kv_engine_tools/basic_tools.h"
#include "uikit/render/c_base_render.h"

namespace kova::Assets::Script::Module::DebugConsole::Render {

void ConsoleCodeRender::InitUI() {
  platform::Transform* root = Render()->transform();
  _btn = RequireChild<CButton>(root, "Btn", "CButton");
  _btn->AddClick([this](platform::PointerEventData&) { OnBtnClick(); });
  _input = RequireChild<CTextInput>(root, "Input", "CTextInput");
}

void ConsoleCodeRender::SetData(const platform::Value& value) {
  const auto* code = value.AsObject<ConsoleCodeVo>();
  if (code == nullptr) return;
  _data = value;
  _codeVo = code;
  _btn->SetText(code->name);
  _input->gameObject()->SetActive(code->type == ConsoleCodeType::HasInput);
}

void ConsoleCodeRender::OnBtnClick() {
  if (_codeVo == nullptr || !_codeVo->fun) return;
  // A copy: the command may close the panel or rebuild the list, and this row's data with it.
  const ConsoleCodeVo::Fun fun = _codeVo->fun;
  const std::string text = _input->text();
  if (text.empty()) {
    fun(std::nullopt);
  } else {
    fun(KvEngine::Tools::BasicTools::ChangeStringToStringArray(text, ','));
  }
}

void ConsoleCodeRender::OnDestroy() {
  // The button may outlive this render for the rest of the frame: its click must not reach it.
  if (_btn) _btn->RemoveClick();
  _codeVo = nullptr;
  BaseRender::OnDestroy();
}

}  // namespace kova::Assets::Script::Module::DebugConsole::Render
