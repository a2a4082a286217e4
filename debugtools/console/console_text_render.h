// ConsoleTextRender: the console's text rows, a "Txt" label showing the row value when it is a
// text (anything else leaves the label). FilterRender and ConsoleTraceRender are this render
// under their own names. Main thread.
#pragma once

#include "platform/core.h"
#include "uikit/render/base_render.h"
#include "uikit/widgets/c_label.h"

namespace kova::Assets::Script::Module::DebugConsole::Render {

class ConsoleTextRender : public BaseRender {
 public:
  void SetData(const platform::Value& value) override;

 protected:
  void InitUI() override;

 private:
  platform::Ref<CLabel> _txt;
};

}  // namespace kova::Assets::Script::Module::DebugConsole::Render
