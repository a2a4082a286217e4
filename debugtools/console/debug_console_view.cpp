/*
 * Builds the console window from its template, wires buttons, inputs and lists to handlers, and
 * opens, closes and switches it. Show starts the load, LoadComplete keeps the instance, and InitUI
 * finds the parts before the window is hung under the UI root. Opening fills the list from the
 * store and registers a callback on DebugConsole for new messages; closing removes it along with
 * the once-a-second notice. The widget members are set only by InitUI, so entry points that can be
 * called earlier test HasInit first.
 */
#include "debugtools/console/debug_console_view.h"

#include "debugtools/console/console_code_render.h"
#include "debugtools/console/console_msg_render.h"
#include "debugtools/console/console_texts.h"
#include "debugtools/console/console_ui_lookup.h"
#include "debugtools/console/debug_console.h"
#include "debugtools/console/filter_render.h"
#include "foundation/callback.h"
#include "foundation/loop_manager.h"
#include "runtime/assets/asset_loader.h"
#include "runtime/assets/asset_vo.h"
#include "uikit/util/kova_ui_util.h"

namespace kova::Assets::Script::Module::DebugConsole {

namespace {

// Gives a list a factory instead of a render: each call makes a new row object, and the unique_ptr
// hands its ownership to the caller.
template <class R>
std::function<std::unique_ptr<BaseRender>()> RenderOf() {
  return [] { return std::make_unique<R>(); };
}

void SetActive(const platform::Ref<platform::GameObject>& object, bool value) {
  if (object) object->SetActive(value);
}

}  // namespace

// ---- building ----

void DebugConsoleView::Show() {
  // An instance that is already built is only attached again and shown; whether its inner window
  // is open stays as it was.
  if (_debugConsole) {
    Attach();
    _debugConsole->SetActive(true);
    return;
  }
  // A second Show during the load must not start another, or two instances would arrive for one
  // window.
  if (_loading) return;
  _loading = true;
  AssetLoader::LoadUIPrefab(ConsoleTexts::kTemplatePath, Guarded([this](const AssetVOPtr& res) { LoadComplete(res); }),
                            kLoadLevel);
}

void DebugConsoleView::LoadComplete(const AssetVOPtr& res) {
  // Cleared before the early returns, so a failed load or a null instance leaves the next Show
  // free to try again.
  _loading = false;
  if (_debugConsole || res == nullptr) return;
  platform::GameObject* instance = res->GetInstance();
  if (instance == nullptr) return;
  // Set before InitUI, which reads the root transform through this member.
  _debugConsole = instance;
  try {
    InitUI();
  } catch (...) {
    // A template without its parts builds no console; the next Show asks again.
    _debugConsole = nullptr;
    // The local pointer is used because the member has just been cleared. The exception goes on to
    // the caller after the clean-up.
    platform::Object::Destroy(instance);
    throw;
  }
  // Attached only after InitUI succeeded, so a half-wired window never hangs under the UI root.
  Attach();
}

platform::GameObject* DebugConsoleView::GetUIRoot() { return platform::GameObject::Find(ConsoleTexts::kUIRootName); }

void DebugConsoleView::Attach() {
  // Without a UI root the window stays where it is; Show and Hide both try again.
  if (platform::GameObject* root = GetUIRoot()) KovaUIUtil::AddChild(_debugConsole.Get(), root);
}

// Each required part is looked up by its exact name, and the first one missing throws, which
// LoadComplete answers by destroying the instance.
void DebugConsoleView::InitUI() {
  platform::Transform* root = _debugConsole->transform();
  const auto button = [root](const char* name) { return RequireChild<CButton>(root, name, "CButton"); };
  // The handler is a member function pointer without arguments, so one helper serves the plain
  // buttons and drops the event data they do not need.
  const auto onClick = [this](CButton& target, void (DebugConsoleView::*handler)()) {
    target.AddClick(Guarded([this, handler](platform::PointerEventData&) { (this->*handler)(); }));
  };
  const auto list = [root](const char* name) { return RequireChild<CList>(root, name, "CList"); };
  const auto onSelect = [this](CList& target, void (DebugConsoleView::*handler)(int)) {
    target.AddSelect(Guarded([this, handler](std::int32_t index) { (this->*handler)(index); }));
  };

  _btnEnter = button("Btn_Enter");
  _btnEnter->ShowRedTip(false);
  onClick(*_btnEnter, &DebugConsoleView::OnBtnEnterClick);
  _imgWatchState = RequireChild<CSprite>(root, "Img_WatchState", "CSprite");
  SetWatchState(false);
  _view = RequireChildObject(root, "View");
  _btnCloseConsole = button("Btn_CloseConsole");
  // Wired by hand because OnCloseConsoleClick takes a parameter and does not fit the helper's
  // handler type.
  _btnCloseConsole->AddClick(Guarded([this](platform::PointerEventData&) { OnCloseConsoleClick(nullptr); }));
  _btnFilter = button("Btn_Filter");
  onClick(*_btnFilter, &DebugConsoleView::OnBtnFilter);
  _btnFlexUp = button("Btn_FlexUp");
  onClick(*_btnFlexUp, &DebugConsoleView::OnBtnFlexUp);
  _btnFlexDown = button("Btn_FlexDown");
  onClick(*_btnFlexDown, &DebugConsoleView::OnBtnFlexDown);
  _btnFlexDown->gameObject()->SetActive(false);
  _btnCopy = button("Btn_Copy");
  onClick(*_btnCopy, &DebugConsoleView::onBtnCopy);
  _btnClear = button("Btn_Clear");
  onClick(*_btnClear, &DebugConsoleView::OnBtnClear);
  _btnError = button("Btn_Error");
  onClick(*_btnError, &DebugConsoleView::OnBtnErrorClick);
  // The spelling is the key of the lookup and must equal the child's name in the template;
  // changing it on one side alone makes InitUI throw. The same goes for "Btn_AutoSroll" below.
  _btnWarning = button("Btn_Waring");
  onClick(*_btnWarning, &DebugConsoleView::OnBtnWarningClick);
  _btnInfo = button("Btn_Info");
  onClick(*_btnInfo, &DebugConsoleView::OnBtnInfoClick);
  // It gets no click handler; ShowServerTime uses it to display text.
  _btnServerTime = button("Btn_ServerTime");
  _btnAuto = button("Btn_AutoSroll");
  onClick(*_btnAuto, &DebugConsoleView::OnBtnAutoClick);
  _btnInfoSwitch = button("Btn_InfoSwitch");
  onClick(*_btnInfoSwitch, &DebugConsoleView::OnBtnInfoSwitchClick);
  _inputSearch = RequireChild<CTextInput>(root, "Input_Search", "CTextInput");
  _inputSearch->AddChange(Guarded([this](const std::string& text) { OnInputSearchChange(text); }));
  _btnCode = button("Btn_DebugCode");
  onClick(*_btnCode, &DebugConsoleView::ObBtnCodeClick);
  _btnFreeShop = button("Btn_QuickFreeShop");
  onClick(*_btnFreeShop, &DebugConsoleView::ObBtnFreeShopClick);
  _listMsg = list("List_Msg");
  _listMsg->SetItemRender(RenderOf<Render::ConsoleMsgRender>());
  onSelect(*_listMsg, &DebugConsoleView::OnListMsgSelect);
  _canvasTrace = RequireChild<CCanvas>(root, "Canvas_TraceBack", "CCanvas");
  _txtTrace = RequireChild<CLabel>(root, "Txt_TraceMsg", "CLabel");
  _filterView = RequireChildObject(root, "FilterView");
  _inputFilter = RequireChild<CTextInput>(root, "Input_Filter", "CTextInput");
  _btnAdd = button("Btn_Add");
  onClick(*_btnAdd, &DebugConsoleView::OnFilterAddClick);
  _btnDel = button("Btn_Del");
  onClick(*_btnDel, &DebugConsoleView::OnFilterDelClick);
  _btnAddFilter = button("Btn_AddFilter");
  onClick(*_btnAddFilter, &DebugConsoleView::OnAddFilter);
  _btnCloseFilter = button("Btn_CloseFilter");
  onClick(*_btnCloseFilter, &DebugConsoleView::OnBtnCloseFilter);
  _listPreFilter = list("List_PreFilter");
  _listPreFilter->SetItemRender(RenderOf<Render::FilterRender>());
  onSelect(*_listPreFilter, &DebugConsoleView::OnListPreSelect);
  _listUseFilter = list("List_UseFilter");
  _listUseFilter->SetItemRender(RenderOf<Render::FilterRender>());
  onSelect(*_listUseFilter, &DebugConsoleView::OnListUseSelect);
  _filterView->SetActive(false);
  _codeView = RequireChildObject(root, "CodeView");
  _btnCloseCode = button("Btn_CloseCode");
  onClick(*_btnCloseCode, &DebugConsoleView::OnBtnCloseCode);
  _listCode = list("List_Code");
  _listCode->SetItemRender(RenderOf<Render::ConsoleCodeRender>());
  _codeView->SetActive(false);
  // The window takes its state from the flag, so the first press of the enter button toggles from
  // what is really on screen.
  _view->SetActive(_viewShowTag);
}

void DebugConsoleView::SetWatchState(bool state) {
  // Green stands for true and red for false; before InitUI has found the sprite the call does
  // nothing.
  if (_imgWatchState) _imgWatchState->SetColor(state ? platform::Color{0, 1, 0, 1} : platform::Color{1, 0, 0, 1});
}

// ---- opening and closing ----

void DebugConsoleView::OnBtnEnterClick() {
  _viewShowTag = !_viewShowTag;
  _view->SetActive(_viewShowTag);
  if (_viewShowTag) {
    // The position is set on every opening, so the window returns to the same place if it was
    // moved.
    _view->transform()->SetLocalPosition({-120, 0, 0});
    _btnEnter->ShowRedTip(false);
    // The stored messages are shown first, then the callback is registered for later ones. Both
    // happen in one main-thread call, so no message can slip in between. The console has a single
    // callback slot, and a new one replaces the old.
    FilterDataProvider();
    DebugConsole::Instance()->AddLogBack(Guarded([this](const DebugConsoleMsg& msg) { FilterData(msg); }));
  } else {
    DebugConsole::Instance()->RemoveLogBack();
  }
  ShowServerTime(_viewShowTag);
}

void DebugConsoleView::ShowServerTime(bool isShow) {
  // Adding and removing must use the same key, or the once-a-second call would go on after
  // closing.
  const Key key{std::string(ConsoleTexts::kServerTimeKey)};
  if (!isShow) {
    LoopManager::RemoveFromSecond(key);
    return;
  }
  LoopManager::AddToSecond(key, MakeCallback("DebugConsoleView", "ShowServerTime", std::function<void()>(Guarded([this] {
                                               if (_btnServerTime) _btnServerTime->SetText(ConsoleTexts::kServerTimeNotice);
                                             }))));
}

// Sets the flag to false instead of toggling it, so closing an already closed window is harmless.
// The root is left active, which keeps the enter button available for opening again.
void DebugConsoleView::CloseWindowPart() {
  _viewShowTag = false;
  SetActive(_view, false);
  SetActive(_codeView, false);
  DebugConsole::Instance()->RemoveLogBack();
  ShowServerTime(false);
}

// The argument is not used, so commands can pass nullptr where a click would have a target.
void DebugConsoleView::OnCloseConsoleClick(platform::GameObject*) {
  if (HasInit()) CloseWindowPart();
}

void DebugConsoleView::HideView() {
  if (HasInit()) CloseWindowPart();
}

// Goes further than HideView by switching off the whole console, enter button included. After the
// next Show that button is back, but the window itself is still closed.
void DebugConsoleView::Hide() {
  if (!HasInit()) return;
  Attach();
  _debugConsole->SetActive(false);
  HideView();
}

void DebugConsoleView::ShowErrorTip(bool tag) {
  // Errors can be captured before the template is loaded. The request is then dropped and not
  // remembered, so the tip does not appear later for them.
  if (HasInit() && _btnEnter) _btnEnter->ShowRedTip(tag);
}

// The once-a-second closure holds this view, so it is taken out of the loop when the view goes.
void DebugConsoleView::OnDestroy() { LoopManager::RemoveFromSecond(Key{std::string(ConsoleTexts::kServerTimeKey)}); }

// ---- switches ----

void DebugConsoleView::ToggleLevel(bool& tag, CButton& button) {
  // tag refers to one of the view's level fields. It is flipped before the list is filtered again,
  // so the new state is the one in force; a level that is off shows its button at 0.9 size.
  tag = !tag;
  const float scale = tag ? 1.0f : 0.9f;
  // Depth 1, not 0: a flat UI object shows the same either way, but one of depth scale 0 has no
  // inverse placement, so the pointer could no longer hit the button to turn the level back on.
  button.transform()->SetLocalScale({scale, scale, 1});
  FilterDataProvider();
}

void DebugConsoleView::OnBtnErrorClick() { ToggleLevel(_errorTag, *_btnError); }
void DebugConsoleView::OnBtnWarningClick() { ToggleLevel(_warningTag, *_btnWarning); }
void DebugConsoleView::OnBtnInfoClick() { ToggleLevel(_infoTag, *_btnInfo); }

void DebugConsoleView::OnBtnAutoClick() {
  _autoScroll = !_autoScroll;
  _btnAuto->SetText(_autoScroll ? ConsoleTexts::kAutoScrollOn : ConsoleTexts::kAutoScrollOff);
}

void DebugConsoleView::OnBtnInfoSwitchClick() {
  _infoSwitchTag = !_infoSwitchTag;
  _btnInfoSwitch->SetText(_infoSwitchTag ? ConsoleTexts::kInfoCollectOn : ConsoleTexts::kInfoCollectOff);
  // This switch governs collecting, not display: Info lines logged while it is off are never
  // stored, so turning it on does not bring them back. The level buttons above only filter the
  // list again.
  DebugConsole::Instance()->SetInfoTag(_infoSwitchTag);
}

// The new text is not passed on; any change simply has the whole list filtered again.
void DebugConsoleView::OnInputSearchChange(const std::string&) { FilterDataProvider(); }

}  // namespace kova::Assets::Script::Module::DebugConsole
