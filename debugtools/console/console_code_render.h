// ConsoleCodeRender: one command of the code panel ("List_Code"): a button labelled with the
// command's name and, for HasInput commands, an input field. A click runs the command with no
// argument array when the input is empty, else with the input split at every ',' (empty pieces
// kept); the input is not cleared. Main thread.
#pragma once

#include "debugtools/console/debug_console_msg.h"
#include "platform/core.h"
#include "uikit/controls/c_button.h"
#include "uikit/render/base_render.h"
#include "uikit/value/c_text_input.h"

namespace kova::Assets::Script::Module::DebugConsole::Render {

class ConsoleCodeRender : public BaseRender {
 public:
  // `value` holds a ConsoleCodeVo (anything else leaves the row as it is). The base SetData
  // (default label, OnGUI) is not run: the row has no default label.
  void SetData(const platform::Value& value) override;
  void OnDestroy() override;

 protected:
  void InitUI() override;

 private:
  void OnBtnClick();

  platform::Ref<CButton> _btn;
  platform::Ref<CTextInput> _input;
  const ConsoleCodeVo* _codeVo = nullptr;  // held by _data
};

}  // namespace kova::Assets::Script::Module::DebugConsole::Render
