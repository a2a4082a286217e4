// ConsoleMsgRender: one row of the console's message list ("List_Msg"): the message text in its
// level's colour over a row background tinted white or black at 0.1 alpha, alternating with
// every bind (DebugConsole::MsgIndex), not with the message's place in the store. Main thread.
#pragma once

#include "foundation/log_level.h"
#include "platform/core.h"
#include "uikit/render/base_render.h"
#include "uikit/widgets/c_label.h"

namespace kova::Assets::Script::Module::DebugConsole::Render {

class ConsoleMsgRender : public BaseRender {
 public:
  // `value` holds a DebugConsoleMsg (anything else leaves the row as it is).
  void SetData(const platform::Value& value) override;
  // Info and the script levels white, Warning yellow, Error and Except red; all opaque.
  void SetStrColor(LogLevel type);

 protected:
  void InitUI() override;

 private:
  platform::Ref<CLabel> _txt;
};

}  // namespace kova::Assets::Script::Module::DebugConsole::Render
