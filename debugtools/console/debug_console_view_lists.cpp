// DebugConsoleView's lists: the message list and its trace panel, Clear, the filter panel and
// the code panel.
#include "debugtools/console/console_texts.h"
#include "debugtools/console/debug_console.h"
#include "debugtools/console/debug_console_view.h"
#include "foundation/callback.h"
#include "foundation/loop_manager.h"
#include "platform/app/clipboard.h"
#include "platform/text.h"
#include "runtime/luahost/lua_engine.h"

namespace kova::Assets::Script::Module::DebugConsole {

namespace {

// The row gets its own copy of the record, so it stays valid when the store's vector grows or is
// cleared. OnListMsgSelect reads the copy back with AsObject, which has to name the same type.
template <class T>
platform::Value Boxed(const T& record) {
  return platform::Value(platform::BoxShared(std::make_shared<T>(record)));
}

// A list that was never set gives no rows, the same as an empty one.
platform::Value::List Texts(const std::optional<std::vector<std::string>>& list) {
  platform::Value::List values;
  if (list) values.assign(list->begin(), list->end());
  return values;
}

}  // namespace

// ---- message list ----

bool DebugConsoleView::Passes(const DebugConsoleMsg& msg, const std::string& lowerSearch) const {
  // The caller has to lower-case `lowerSearch`; only the message is lowered here. An empty search
  // lets every text through, and the trace is not searched.
  if (!lowerSearch.empty() && platform::UnicodeLower(msg.msg).find(lowerSearch) == std::string::npos) return false;
  if (msg.type == LogLevel::Info && !_infoTag) return false;
  if (msg.type == LogLevel::Warning && !_warningTag) return false;
  // Whether a message counts as an error is decided by the store's own test, not by comparing one
  // level as for info and warning.
  if (DebugConsole::CheckHasErrorMsg(msg) && !_errorTag) return false;
  return true;
}

// The search text is lower-cased once for the whole pass. Without a store the rows stay empty, and
// the list is still replaced, so old rows do not linger.
void DebugConsoleView::FilterDataProvider() {
  const std::string search = platform::UnicodeLower(_inputSearch->text());
  platform::Value::List rows;
  if (const auto& store = DebugConsole::Instance()->msgList) {
    for (const DebugConsoleMsg& msg : *store)
      if (Passes(msg, search)) rows.push_back(Boxed(msg));
  }
  _listMsg->SetDataProvider(std::move(rows));
  _listMsg->DataChanged(true);  // measured now, so the bottom is the new data's
  _listMsg->ScrollToBottom(false);
}

// The list test covers a message that arrives while no list is bound. The search box is read again
// for each message, so an appended row meets the same tests as a full rebuild would apply at that
// moment.
void DebugConsoleView::FilterData(const DebugConsoleMsg& msg) {
  if (!_listMsg || !Passes(msg, platform::UnicodeLower(_inputSearch->text()))) return;
  _listMsg->AppendData(Boxed(msg), _autoScroll, true);
}

// The store has to be emptied along with the rows, or the next FilterDataProvider would bring the
// old messages back.
void DebugConsoleView::OnBtnClear() {
  _listMsg->SetDataProvider({});
  _listMsg->DataChanged(true);
  _txtTrace->SetText("");
  if (auto& store = DebugConsole::Instance()->msgList) store->clear();
}

// ---- trace panel ----

void DebugConsoleView::OnListMsgSelect(int index) {
  // A row that yields no boxed message leaves the previous trace in place.
  if (const auto* msg = _listMsg->GetItemData(index).AsObject<DebugConsoleMsg>()) SetTraceData(msg->trace);
}

void DebugConsoleView::SetTraceData(const std::string& data) {
  _txtTrace->SetText(data);
  // The callback runs later, so it checks twice: Guarded drops it when the view is gone, and the
  // test inside covers a trace canvas that no longer exists.
  LoopManager::SetTimeout(MakeCallback("DebugConsoleView", "SetTraceData", std::function<void()>(Guarded([this] {
                            if (!_canvasTrace) return;
                            _canvasTrace->ScrollToTop(false);
                            _canvasTrace->ContentChanged(false);
                          }))),
                          0.1f);
}

void DebugConsoleView::onBtnCopy() { platform::Clipboard::SetText(_txtTrace->text()); }

// The two flex handlers mirror each other: one button hides itself and shows the other, so after a
// click just the opposite action is on offer.
void DebugConsoleView::OnBtnFlexUp() {
  _btnFlexUp->gameObject()->SetActive(false);
  _btnFlexDown->gameObject()->SetActive(true);
  _canvasTrace->SetHeight(kTraceTallHeight);
}

void DebugConsoleView::OnBtnFlexDown() {
  _btnFlexUp->gameObject()->SetActive(true);
  _btnFlexDown->gameObject()->SetActive(false);
  _canvasTrace->SetHeight(kTraceHeight);
}

// ---- filter panel ----

void DebugConsoleView::OnBtnFilter() {
  // The open state is read from the panel object itself, so there is no separate flag to keep in
  // step. The lists are filled on opening only; closing returns early.
  const bool open = !_filterView->activeSelf();
  _filterView->SetActive(open);
  if (!open) return;
  SetFilterDataProvider();
  DisEnableFilterBtn();
}

void DebugConsoleView::SetFilterDataProvider() {
  const DebugConsole& console = *DebugConsole::Instance();
  _listUseFilter->SetDataProvider(Texts(console.useFilterList));
  _listPreFilter->SetDataProvider(Texts(console.preFilterList));
}

void DebugConsoleView::DisEnableFilterBtn() {
  _btnAdd->SetIsEnabled(false);
  _btnDel->SetIsEnabled(false);
}

// A selection here enables Add and disables Del, and OnListUseSelect does the reverse, so after a
// selection only the button that fits the chosen list works.
void DebugConsoleView::OnListPreSelect(int) {
  _btnAdd->SetIsEnabled(true);
  _btnDel->SetIsEnabled(false);
}

void DebugConsoleView::OnListUseSelect(int) {
  _btnAdd->SetIsEnabled(false);
  _btnDel->SetIsEnabled(true);
}

// The entry is added to the other list before it is removed, because the argument is a reference
// into `from`, and removing first would leave it pointing at a shifted or missing element. With
// {a, b, c} and row 1 selected, b is appended to the other list and {a, c} remains.
void DebugConsoleView::MoveSelectedFilter(CList& list, std::optional<std::vector<std::string>>& from,
                                          void (DebugConsole::*addToOther)(const std::string&),
                                          void (DebugConsole::*removeFrom)(int)) {
  const int index = list.SelectIndex();
  // Covers a list that was never set, no selection, and a selected index past the end of the data.
  if (!from || index < 0 || static_cast<std::size_t>(index) >= from->size()) return;
  DebugConsole& console = *DebugConsole::Instance();
  (console.*addToOther)((*from)[index]);
  (console.*removeFrom)(index);
  // Both lists changed, so both are refilled; the buttons then wait for a new selection.
  SetFilterDataProvider();
  DisEnableFilterBtn();
}

void DebugConsoleView::OnFilterAddClick() {
  MoveSelectedFilter(*_listPreFilter, DebugConsole::Instance()->preFilterList, &DebugConsole::AddUseFilter,
                     &DebugConsole::RemovePreFilter);
}

void DebugConsoleView::OnFilterDelClick() {
  MoveSelectedFilter(*_listUseFilter, DebugConsole::Instance()->useFilterList, &DebugConsole::AddPreFilter,
                     &DebugConsole::RemoveUseFilter);
}

// Typed text goes straight to the active filters without passing through the suggested list. Empty
// input is ignored, and the box is cleared once the text has been added.
void DebugConsoleView::OnAddFilter() {
  const std::string text = _inputFilter->text();
  if (text.empty()) return;
  DebugConsole::Instance()->AddUseFilter(text);
  SetFilterDataProvider();
  _inputFilter->SetText("");
}

void DebugConsoleView::OnBtnCloseFilter() { _filterView->SetActive(false); }

// ---- code panel ----

void DebugConsoleView::ObBtnCodeClick() {
  // The codes are read from the store on each opening, so codes added since the last one appear. A
  // store without a code list gives an empty panel.
  const bool open = !_codeView->activeSelf();
  _codeView->SetActive(open);
  if (!open) return;
  platform::Value::List codes;
  if (const auto& list = DebugConsole::Instance()->consoleCodeList) {
    for (const ConsoleCodeVo& code : *list) codes.push_back(Boxed(code));
  }
  _listCode->SetDataProvider(std::move(codes));
}

void DebugConsoleView::OnBtnCloseCode() { _codeView->SetActive(false); }

// The scripts get the event first, then the window closes. The close handler is called directly,
// so there is no clicked object to pass.
void DebugConsoleView::ObBtnFreeShopClick() {
  LuaEngine::Instance()->DoDispatcher(ConsoleTexts::kFreeShopEvent);
  OnCloseConsoleClick(nullptr);
}

}  // namespace kova::Assets::Script::Module::DebugConsole
