// DebugConsoleView: the debug console's window over the store of DebugConsole. Until Show has
// built it from its template, every window operation does nothing. Main thread only.
#pragma once

#include "foundation/single.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"

namespace kova::Assets::Script::Module::DebugConsole {

class DebugConsoleView : public Single<DebugConsoleView> {
 public:
  // The console exists and its window part is open.
  bool IsShow() const { return HasInit() && _viewShowTag; }
  bool HasInit() const { return static_cast<bool>(_debugConsole); }
  void ShowErrorTip(bool tag);
  // Closes the window part and the code panel and drops the store's live callback.
  void OnCloseConsoleClick(platform::GameObject* obj);
  void HideView();
  void Hide();

 private:
  platform::Ref<platform::GameObject> _debugConsole;
  bool _viewShowTag = false;
};

}  // namespace kova::Assets::Script::Module::DebugConsole
