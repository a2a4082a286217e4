/*
 * Takes log lines from any thread, carries them to the main thread and turns them into stored
 * console messages. A line passes the info switch, Capture builds the message, CheckFilter drops
 * or keeps it, SaveMsg stamps and stores it and feeds the open window, and SendRecord may upload
 * it. Init has to run first: until it makes the lists, messages and added filters are dropped
 * without a word. The command list and the mini-map camera share the same object, so commands
 * change the settings that capture and upload read.
 */
#include "debugtools/console/debug_console.h"

#include <limits>

#include "debugtools/console/console_texts.h"
#include "debugtools/console/debug_console_view.h"
#include "debugtools/memory/show_fps.h"
#include "foundation/callback.h"
#include "foundation/loop_manager.h"
#include "foundation/number_text.h"
#include "foundation/system_config.h"
#include "platform/app/application.h"
#include "platform/app/clipboard.h"
#include "platform/app/wall_clock.h"
#include "platform/core/main_thread_queue.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/render/camera.h"
#include "runtime/luahost/lua_engine.h"
#include "uikit/richtext/html_util.h"

namespace kova::Assets::Script::Module::DebugConsole {

namespace {

// The commands' one number rule: blanks around, an optional sign, decimal digits, within the
// 32-bit range; anything else is no number and leaves the setting as it is.
std::optional<int> ParseCommandInt(const std::optional<std::vector<std::string>>& args) {
  // An absent or empty list must leave here, before front() is read. Only the first piece of the
  // split input counts: "30,60" gives 30.
  if (!args || args->empty()) return std::nullopt;
  const std::optional<std::int64_t> value = kova::detail::ParseWholeNumber(args->front());
  // The value is held in 64 bits so that 2147483648 can be compared and refused; cast unchecked it
  // would become another number.
  if (!value || *value < std::numeric_limits<std::int32_t>::min() || *value > std::numeric_limits<std::int32_t>::max())
    return std::nullopt;
  return static_cast<int>(*value);
}

DebugConsoleView& View() { return *DebugConsoleView::Instance(); }

// Exceptions count as errors, so they too bypass the filters and are sent as level 2.
bool IsErrorLevel(LogLevel level) { return level == LogLevel::Error || level == LogLevel::Except; }

}  // namespace

// The three lists are made only when absent, so a second call keeps stored messages and edited
// filters. The command list and the JSON header are built anew each time, which drops commands
// added from outside.
void DebugConsole::Init() {
  if (!msgList) msgList.emplace();
  if (!preFilterList) preFilterList = std::vector<std::string>(ConsoleTexts::kPreFilters.begin(), ConsoleTexts::kPreFilters.end());
  if (!useFilterList) useFilterList = std::vector<std::string>(ConsoleTexts::kUseFilters.begin(), ConsoleTexts::kUseFilters.end());
  InitCodeList();
  InitJsonHeader();
}

void DebugConsole::InitDebugConsole() {
  SetInfoTag(true);
  Init();
  LoopManager::AddToSecond(Key(std::string(kCountCheckKey)), MakeCallback("DebugConsole", "CheckMsgCount", std::function<void()>([] {
                             DebugConsole::Instance()->CheckMsgCount();
                           })));
}

// A type without a case of its own, plain Log included, becomes Info.
LogLevel DebugConsole::GetLogLevelByLogType(platform::LogType type) {
  switch (type) {
    case platform::LogType::Error: return LogLevel::Error;
    case platform::LogType::Warning: return LogLevel::Warning;
    case platform::LogType::Exception: return LogLevel::Except;
    default: return LogLevel::Info;
  }
}

void DebugConsole::HandleLog(const std::string& logString, const std::string& stackTrace, platform::LogType type) {
  if (!platform::MainThreadQueue::IsMainThread()) {
    // The strings are captured by value because the caller's references may be gone when the main
    // thread runs this. The repeated call then passes the thread test and goes on below.
    LoopManager::RunOnMainThread([logString, stackTrace, type] { Instance()->HandleLog(logString, stackTrace, type); });
    return;
  }
  // The test is on the engine's type, not on the mapped level: another type that falls back to
  // Info is still captured while the switch is off.
  if (type == platform::LogType::Log && !InfoTag()) return;
  Capture(GetLogLevelByLogType(type), logString, stackTrace);
}

void DebugConsole::GlogAttackLog(const std::string& str, const std::string& trace, LogLevel logLevel) {
  if (!platform::MainThreadQueue::IsMainThread()) {
    LoopManager::RunOnMainThread([str, trace, logLevel] { Instance()->GlogAttackLog(str, trace, logLevel); });
    return;
  }
  if (logLevel == LogLevel::Info && !InfoTag()) return;
  Capture(logLevel, str, trace);
}

void DebugConsole::Capture(LogLevel level, const std::string& text, const std::string& stack) {
  static const std::string separator = HtmlUtil::Color(ConsoleTexts::kTraceSeparator, "ff0000");
  // The trace gets the text before SaveMsg puts the time in front of msg, so only msg carries the
  // time.
  CheckFilter(DebugConsoleMsg{level, text, text + separator + stack});
}

bool DebugConsole::CheckHasErrorMsg(const DebugConsoleMsg& msg) { return IsErrorLevel(msg.type); }

// The message is taken by value because SaveMsg writes the time of day into it.
void DebugConsole::CheckFilter(DebugConsoleMsg msg) {
  if (!msgList) return;  // not initialised: dropped
  // Errors are handled ahead of the filter loop, so a filter that matches an error's text cannot
  // hide it.
  if (CheckHasErrorMsg(msg)) {
    if (!View().IsShow()) View().ShowErrorTip(true);
    SaveMsg(msg);
    SendRecord(2, msg);
    return;
  }
  if (useFilterList) {
    // A filter matches as a case-sensitive substring. An empty filter string is found in every
    // text and would drop everything but errors.
    for (const std::string& filter : *useFilterList)
      if (msg.msg.find(filter) != std::string::npos) return;
  }
  SaveMsg(msg);
  // The message is already stored here; this switch only decides whether Info is uploaded as well.
  if (msg.type == LogLevel::Info && !infoUpLoadTag) return;
  // Level 1 is Info and 3 is whatever else reaches this line, such as Warning; errors left above
  // with 2.
  SendRecord(msg.type == LogLevel::Info ? 1 : 3, msg);
}

void DebugConsole::SendRecord(int level, const DebugConsoleMsg& msg) {
  if (!upLoadSwitch) return;  // the form would not be sent: do not build it
  try {
    PostErrorLog(CreateJsonErrorRts(level, msg.msg, msg.trace), false);
  } catch (const std::exception&) {
    // No signing text: message records are best effort and silent, like a failed post.
  }
}

// Needs msgList to exist, which CheckFilter has tested. The caller's message is changed too, so
// the record sent afterwards has the time in its summary.
void DebugConsole::SaveMsg(DebugConsoleMsg& msg) {
  const platform::LocalDateTime now = platform::WallClock::Now().local;
  // The fields are not padded: five minutes and three seconds past nine gives "9:5:3 ".
  msg.msg = std::to_string(now.hour) + ":" + std::to_string(now.minute) + ":" + std::to_string(now.second) + " " + msg.msg;
  msgList->push_back(msg);
  // The callback gets a reference into msgList, good only until the list next grows or is cleared;
  // a receiver that keeps the message must copy it.
  if (_logBack) _logBack(msgList->back());
}

void DebugConsole::CheckMsgCount() {
  if (View().IsShow() || !msgList) return;
  // The store is emptied whole, not cut to size: 10000 messages stay, 10001 are all cleared. The
  // error tip goes off with them, as the errors it pointed to are gone.
  if (msgList->size() > kMaxStoredMessages) {
    msgList->clear();
    View().ShowErrorTip(false);
  }
}

int DebugConsole::MsgIndex() {
  if (msgIndex > 10000) msgIndex = 1;
  return ++msgIndex;
}

void DebugConsole::AddPreFilter(const std::string& str) {
  if (preFilterList) preFilterList->push_back(str);
}

void DebugConsole::AddUseFilter(const std::string& str) {
  if (useFilterList) useFilterList->push_back(str);
}

namespace {
void RemoveAt(std::optional<std::vector<std::string>>& list, int index) {
  // An index of -1 or one equal to the size changes nothing. A removal moves later entries down by
  // one, so indexes held elsewhere go stale.
  if (list && index >= 0 && static_cast<std::size_t>(index) < list->size()) list->erase(list->begin() + index);
}
}  // namespace

void DebugConsole::RemovePreFilter(int index) { RemoveAt(preFilterList, index); }
void DebugConsole::RemoveUseFilter(int index) { RemoveAt(useFilterList, index); }

void DebugConsole::AddCode(const std::string& name, ConsoleCodeType type, ConsoleCodeVo::Fun fun) {
  if (consoleCodeList) consoleCodeList->push_back(ConsoleCodeVo{type, name, std::move(fun)});
}

void DebugConsole::InitCodeList() {
  namespace C = ConsoleTexts;
  // The list must exist before the first AddCode, which ignores calls without one. Starting from
  // an empty list also keeps a repeated Init from doubling the commands.
  consoleCodeList.emplace();
  AddCode(C::kCodeFrameRate, ConsoleCodeType::HasInput, [](const auto& args) {
    if (const auto rate = ParseCommandInt(args)) platform::Application::SetTargetFrameRate(*rate);
  });
  AddCode(C::kCodeMonsterOptimise, ConsoleCodeType::HasNoInput, [](const auto&) {});
  AddCode(C::kCodeQuit, ConsoleCodeType::HasNoInput, [](const auto&) { platform::Application::Quit(); });
  AddCode(C::kCodeRelogin, ConsoleCodeType::HasNoInput, [](const auto&) { View().HideView(); });
  AddCode(C::kCodeMiniMap, ConsoleCodeType::HasNoInput, [this](const auto&) {
    // Until InitCamera has made the camera, the command does nothing.
    if (platform::Transform* camera = _cameraTransform.Get()) {
      camera->gameObject()->SetActive(!camera->gameObject()->activeSelf());
    }
  });
  AddCode(C::kCodePictureQuality, ConsoleCodeType::HasInput, [this](const auto& args) {
    if (!args) return;
    const auto quality = ParseCommandInt(args);
    if (!quality) return;
    // A number outside 1 to 100 resets the quality to 20, so 0 and 101 both give 20, while input
    // that is no number, such as "abc", has returned above and keeps the old value.
    picQuaValue = *quality >= 1 && *quality <= 100 ? *quality : 20;
  });
  AddCode(C::kCodeInfoUpload, ConsoleCodeType::HasNoInput, [this](const auto&) { infoUpLoadTag = !infoUpLoadTag; });
  AddCode(C::kCodeFreeShop, ConsoleCodeType::HasNoInput, [](const auto&) {
    LuaEngine::Instance()->DoDispatcher(C::kFreeShopEvent);
    View().OnCloseConsoleClick(nullptr);
  });
  AddCode(C::kCodeCopyAccount, ConsoleCodeType::HasNoInput,
          [](const auto&) { platform::Clipboard::SetText(SystemConfig::Account()); });
  AddCode(C::kCodeHideConsole, ConsoleCodeType::HasNoInput, [](const auto&) {
    View().Hide();
    if (ShowFPS* fps = ShowFPS::instance()) fps->SetEnabled(false);
  });
}

void DebugConsole::InitCamera(platform::GameObject* parent) {
  // The camera is made only while no live one is held, so repeated calls do not stack up cameras.
  if (!_cameraTransform) {
    platform::GameObject* object = platform::GameObject::Create("MapCamera");
    platform::Transform* transform = object->transform();
    _cameraTransform = platform::Ref<platform::Transform>(transform);
    transform->SetEulerAngles({30, 0, 0});
    transform->SetLocalPosition({19.8f, 50.5f, -69});
    platform::Camera* camera = object->AddComponent<platform::Camera>();
    _mainCamera = platform::Ref<platform::Camera>(camera);
    camera->SetBackgroundColor(platform::Color::Black());
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(11);
    camera->SetRect({0, 0.3f, 0.4f, 0.4f});
    camera->SetClearFlags(platform::CameraClearFlags::Depth);
  }
  // This runs on later calls too: a new parent moves the existing camera, and a null parent leaves
  // it where it is.
  if (parent != nullptr && _cameraTransform) _cameraTransform->SetParent(parent->transform());
}

}  // namespace kova::Assets::Script::Module::DebugConsole
