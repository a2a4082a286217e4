// ConsoleTraceRender: a render of one trace text in its "Txt" label, kept for a trace list; no
// list of the console uses it (the trace panel shows its text itself). Main thread.
#pragma once

#include "platform/core.h"
#include "uikit/render/base_render.h"
#include "uikit/widgets/c_label.h"

namespace kova::Assets::Script::Module::DebugConsole::Render {

class ConsoleTraceRender : public BaseRender {
 public:
  // A text value is shown; anything else leaves the label.
  void SetData(const platform::Value& value) override;

 protected:
  void InitUI() override;

 private:
  platform::Ref<CLabel> _txt;
};

}  // namespace kova::Assets::Script::Module::DebugConsole::Render
