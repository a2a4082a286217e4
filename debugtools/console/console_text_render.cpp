/*
 * Finds the row's "Txt" label in InitUI; each SetData passes the value to BaseRender first, then
 * writes it to the label if it is a string.
 */
#include "debugtools/console/console_text_render.h"

#include "debugtools/console/console_ui_lookup.h"
#include "uikit/render/c_base_render.h"

namespace kova::Assets::Script::Module::DebugConsole::Render {

void ConsoleTextRender::InitUI() { _txt = RequireChild<CLabel>(Render()->transform(), "Txt", "CLabel"); }

void ConsoleTextRender::SetData(const platform::Value& value) {
  BaseRender::SetData(value);
  if (value.Is<std::string>()) _txt->SetText(value.AsString());
}

}  // namespace kova::Assets::Script::Module::DebugConsole::Render
