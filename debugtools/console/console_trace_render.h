// ConsoleTraceRender: a row showing one trace text in its "Txt" label, for a trace list; no list
// of the console uses it (the trace panel shows its text itself). Main thread.
#pragma once

#include "debugtools/console/console_text_render.h"

namespace kova::Assets::Script::Module::DebugConsole::Render {

class ConsoleTraceRender : public ConsoleTextRender {};

}  // namespace kova::Assets::Script::Module::DebugConsole::Render
