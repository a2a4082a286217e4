// DebugConsoleView: the debug console's window over the store of DebugConsole, built from the
// template "UI/Login/Prefabs/DebugConsole" under the scene object "UIRoot": the enter button,
// the window part (message list, search, level toggles, trace panel, Clear), the filter panel
// and the code panel. Until Show has built it, every window operation does nothing. Main thread.
#pragma once

#include <memory>
#include <optional>
#include <vector>
#include <string>

#include "debugtools/console/debug_console_msg.h"
#include "foundation/single.h"
#include "platform/core.h"
#include "platform/engine.h"
#include "runtime/assets/load_data_vo.h"
#include "uikit/controls/c_button.h"
#include "uikit/list/c_list.h"
#include "uikit/scroll/c_canvas.h"
#include "uikit/value/c_text_input.h"
#include "uikit/widgets/c_label.h"
#include "uikit/widgets/c_sprite.h"

namespace kova::Assets::Script::Module::DebugConsole {

class DebugConsole;

// A Show while the template is still on its way asks for it no second time; without a "UIRoot"
// the console stays where it is; every close (enter button, close button, HideView, Hide, the
// commands) stops the server-time timer and drops the store's live callback.
class DebugConsoleView : public Single<DebugConsoleView> {
 public:
  static constexpr std::int32_t kLoadLevel = 100;
  static constexpr float kTraceHeight = 185;
  static constexpr float kTraceTallHeight = 634;

  // Builds the console from its template, or re-attaches and shows the one built before.
  void Show();
  // Hides the whole console object (until the next Show) and closes the window part.
  void Hide();
  // Closes the window part and the code panel.
  void HideView();
  // The console exists and its window part is open.
  bool IsShow() const { return HasInit() && _viewShowTag; }
  bool HasInit() const { return static_cast<bool>(_debugConsole); }
  // The enter button's red tip.
  void ShowErrorTip(bool tag);
  // Closes the window part and the code panel and drops the store's live callback.
  void OnCloseConsoleClick(platform::GameObject* obj);
  static platform::GameObject* GetUIRoot();
  // The console object (null until built).
  platform::GameObject* debugConsole() const { return _debugConsole.Get(); }

  void LoadComplete(const AssetVOPtr& res);
  // Binds the 32 named children; a missing one is an InvalidOperationException.
  void InitUI();
  // Red while false, green while true.
  void SetWatchState(bool state);
  // The message list rebuilt from the store through the search and level tests, at its bottom.
  void FilterDataProvider();
  // The store's live callback: one message appended when it passes the tests.
  void FilterData(const DebugConsoleMsg& msg);
  void SetFilterDataProvider();
  // The trace text; 0.1 s later the trace area goes to its top and measures its content again.
  void SetTraceData(const std::string& data);
  void ShowServerTime(bool isShow);
  void DisEnableFilterBtn();

  // Click and select handlers.
  void OnBtnEnterClick();
  void OnBtnFilter();
  void OnBtnFlexUp();
  void OnBtnFlexDown();
  void onBtnCopy();
  void OnBtnClear();
  void OnBtnErrorClick();
  void OnBtnWarningClick();
  void OnBtnInfoClick();
  void OnBtnAutoClick();
  void OnBtnInfoSwitchClick();
  void OnInputSearchChange(const std::string& str);
  void ObBtnCodeClick();
  void ObBtnFreeShopClick();
  void OnListMsgSelect(int index);
  // An index outside the list's data does nothing.
  void OnListPreSelect(int index);
  void OnListUseSelect(int index);
  // Add and Del move the selected filter to the end of the other list; no selection, nothing.
  void OnFilterAddClick();
  void OnFilterDelClick();
  void OnAddFilter();
  void OnBtnCloseFilter();
  void OnBtnCloseCode();

  // Stops the server-time timer; the console object stays in the scene.
  void OnDestroy();

 private:
  // Under "UIRoot" at zero position and rotation, scale one.
  void Attach();
  void CloseWindowPart();
  // The search (lower-cased) and the three level switches.
  bool Passes(const DebugConsoleMsg& msg, const std::string& lowerSearch) const;
  void ToggleLevel(bool& tag, CButton& button);
  // The row selected in `list` (an index of `from`) to the end of the other list.
  void MoveSelectedFilter(CList& list, std::optional<std::vector<std::string>>& from,
                          void (DebugConsole::*addToOther)(const std::string&), void (DebugConsole::*removeFrom)(int));
  // `f` behind this view's lifetime: a handler outliving the view does nothing.
  template <class F>
  auto Guarded(F f);

  platform::Ref<platform::GameObject> _debugConsole;
  platform::Ref<CButton> _btnEnter;
  platform::Ref<CSprite> _imgWatchState;
  platform::Ref<platform::GameObject> _view;
  platform::Ref<CButton> _btnClear;
  platform::Ref<CButton> _btnError;
  platform::Ref<CButton> _btnWarning;
  platform::Ref<CButton> _btnInfo;
  platform::Ref<CButton> _btnAuto;
  platform::Ref<CButton> _btnInfoSwitch;
  platform::Ref<CButton> _btnFilter;
  platform::Ref<CButton> _btnCloseConsole;
  platform::Ref<CList> _listMsg;
  platform::Ref<CCanvas> _canvasTrace;
  platform::Ref<CLabel> _txtTrace;
  platform::Ref<CTextInput> _inputSearch;
  platform::Ref<CButton> _btnCode;
  platform::Ref<CButton> _btnFreeShop;
  platform::Ref<CButton> _btnFlexUp;
  platform::Ref<CButton> _btnFlexDown;
  platform::Ref<CButton> _btnCopy;
  platform::Ref<CButton> _btnServerTime;
  platform::Ref<CTextInput> _inputFilter;
  platform::Ref<CButton> _btnAdd;
  platform::Ref<CButton> _btnDel;
  platform::Ref<CButton> _btnAddFilter;
  platform::Ref<CList> _listPreFilter;
  platform::Ref<CList> _listUseFilter;
  platform::Ref<CButton> _btnCloseFilter;
  platform::Ref<platform::GameObject> _filterView;
  platform::Ref<platform::GameObject> _codeView;
  platform::Ref<CButton> _btnCloseCode;
  platform::Ref<CList> _listCode;

  bool _viewShowTag = false;
  bool _infoSwitchTag = true;
  bool _autoScroll = true;
  bool _infoTag = true;
  bool _warningTag = true;
  bool _errorTag = true;

  bool _loading = false;  // the template is requested and not yet delivered
  std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

template <class F>
auto DebugConsoleView::Guarded(F f) {
  return [alive = std::weak_ptr<int>(_alive), f = std::move(f)](auto&&... args) {
    if (!alive.expired()) f(std::forward<decltype(args)>(args)...);
  };
}

}  // namespace kova::Assets::Script::Module::DebugConsole
