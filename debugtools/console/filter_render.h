// FilterRender: one entry of the filter panel's suggested and active lists ("List_PreFilter",
// "List_UseFilter"): the filter text in the row's "Txt" label. Main thread.
#pragma once

#include "debugtools/console/console_text_render.h"

namespace kova::Assets::Script::Module::DebugConsole::Render {

class FilterRender : public ConsoleTextRender {};

}  // namespace kova::Assets::Script::Module::DebugConsole::Render
