// The console's text renders' one rule for a row value: a text is shown as it is, anything else
// leaves the label unchanged. Main thread.
#pragma once

#include "platform/core.h"
#include "uikit/widgets/c_label.h"

namespace kova::Assets::Script::Module::DebugConsole::Render {

inline void ShowTextValue(CLabel& label, const platform::Value& value) {
  if (value.Is<std::string>()) label.SetText(value.AsString());
}

}  // namespace kova::Assets::Script::Module::DebugConsole::Render
