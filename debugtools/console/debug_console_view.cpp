#include "debugtools/console/debug_console_view.h"

#include "debugtools/console/debug_console.h"

namespace kova::Assets::Script::Module::DebugConsole {

void DebugConsoleView::ShowErrorTip(bool) {}

void DebugConsoleView::OnCloseConsoleClick(platform::GameObject*) {
  if (!HasInit()) return;
  _viewShowTag = false;
  DebugConsole::Instance()->RemoveLogBack();
}

void DebugConsoleView::HideView() {
  if (!HasInit()) return;
  _viewShowTag = false;
  DebugConsole::Instance()->RemoveLogBack();
}

void DebugConsoleView::Hide() {
  if (!HasInit()) return;
  HideView();
}

}  // namespace kova::Assets::Script::Module::DebugConsole
