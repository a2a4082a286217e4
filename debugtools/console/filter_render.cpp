/*
 * Looks up the row's text label in InitUI, which therefore has to run before SetData writes a
 * value into it; the base class receives each value first.
 */
#include "debugtools/console/filter_render.h"

#include "debugtools/console/console_text_value.h"
#include "debugtools/console/console_ui_lookup.h"
#include "uikit/render/c_base_render.h"

namespace kova::Assets::Script::Module::DebugConsole::Render {

void FilterRender::InitUI() { _txt = RequireChild<CLabel>(Render()->transform(), "Txt", "CLabel"); }

void FilterRender::SetData(const platform::Value& value) {
  BaseRender::SetData(value);
  ShowTextValue(*_txt, value);
}

}  // namespace kova::Assets::Script::Module::DebugConsole::Render
