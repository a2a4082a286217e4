/*
 * Measures the frame rate and draws the debug window from plain fields. Update counts frames and
 * sets _fps once per interval; a GUI pass then draws either the small button or the tab page from
 * what the fields hold. Presses write straight back to those fields, so _expansion and _debugType
 * steer what later passes draw. Layout Begin and End calls must stay paired, and the content
 * colour is shared GUI state, so methods that change it set it back to white before they return.
 */
#include "debugtools/debugger/zorv_debugger.h"

#include <fmt/format.h>

#include <cmath>
#include <string>

#include "debugtools/debugger/debugger_texts.h"
#include "debugtools/memory/memory_record.h"
#include "platform/app/application.h"
#include "platform/app/quality.h"
#include "platform/app/screen.h"
#include "platform/app/system_info.h"
#include "platform/engine/time.h"
#include "platform/memory.h"

namespace kova {
namespace {

using platform::Color;
using platform::Gui;
using platform::GuiOptions;
namespace texts = debugger_texts;

const Color kGray{0.5f, 0.5f, 0.5f, 1};
const Color kGreen{0, 1, 0, 1};
const Color kYellow{1, 1, 0, 1};
const Color kRed{1, 0, 0, 1};

// Rounds to the nearest microsecond, so interval checks and the rate work on integers: 0.5 s
// becomes 500000.
std::int64_t Micros(double seconds) { return std::llround(seconds * 1e6); }

// A type other than "Warning" and "Info" is red, which covers "Error", "Fatal" and unknown text.
Color TypeColor(const std::string& type) {
  if (type == "Warning") return kYellow;
  if (type == "Info") return Color::White();
  return kRed;
}

// A row holding one label.
void TitleRow(const char* title) {
  Gui::BeginHorizontal();
  Gui::LayoutLabel(title);
  Gui::EndHorizontal();
}

// A row holding one button; true when pressed.
bool ButtonRow(const char* text) {
  Gui::BeginHorizontal();
  // The result is kept so that the row is closed before returning; returning from here would leave
  // the horizontal group open.
  const bool pressed = Gui::LayoutButton(text, {0, 30});
  Gui::EndHorizontal();
  return pressed;
}

}  // namespace

// Divides by 10^6, not 2^20 as MemoryRecord does, so the two displays differ: 52428800 bytes reads
// "52MB" here and 50 in the monitor.
std::string ZorvDebugger::MegabytesText(std::int64_t bytes) { return std::to_string(bytes / 1000000) + "MB"; }

void ZorvDebugger::OnAwake() {
  _windowRect = {0.4f * static_cast<float>(platform::Screen::Width()), 0, 100, 60};
  // Labels written directly in the tab methods take their characters from this text too, so a
  // label with a new character needs it added to kAllTexts.
  platform::GuiFonts::AddGlyphs(texts::kAllTexts);
}

// AllowDebugging is read once here for the subscription; switching it on later starts the drawing
// and counting but does not subscribe.
void ZorvDebugger::Start() {
  if (!AllowDebugging) return;
  // The callback captures this, so the subscription must not outlive the object; this is also the
  // key that OnDestroy unsubscribes with.
  platform::Console::Subscribe(this, [this](const std::string& text, const std::string& stack, platform::LogType type) {
    LogHandler(text, stack, type);
  });
  subscribed_ = true;
}

void ZorvDebugger::OnDestroy() {
  // Tests subscribed_ rather than AllowDebugging, because that public flag may have changed since
  // Start.
  if (subscribed_) platform::Console::Unsubscribe(this);
  subscribed_ = false;
}

void ZorvDebugger::LogHandler(const std::string&, const std::string&, platform::LogType) {}

void ZorvDebugger::Update() {
  if (!AllowDebugging) return;
  ++_frameNumber;
  const std::int64_t elapsed = Micros(platform::Time::realtimeSinceStartup()) - lastShowMicros_;
  // The second test prevents a division by zero when UpdateInterval is zero or negative.
  if (elapsed >= Micros(UpdateInterval) && elapsed > 0) {
    // 25 frames in 500000 microseconds give exactly 50, which is still green. The frame count is
    // widened before multiplying, since 2148 frames times 10^6 already overflows 32 bits.
    _fps = static_cast<int>(static_cast<std::int64_t>(_frameNumber) * 1000000 / elapsed);
    _frameNumber = 0;
    const double now = platform::Time::realtimeSinceStartup();
    _lastShowFPSTime = static_cast<float>(now);
    lastShowMicros_ = Micros(now);
  }
}

void ZorvDebugger::OnGUI() {
  if (!AllowDebugging) return;
  // The returned rectangle is stored and passed in again on the next pass, which is how a drag
  // carries over.
  _windowRect = Gui::Window(0, _windowRect, [this] { _expansion ? ExpansionGUIWindow() : ShrinkGUIWindow(); },
                            texts::kTitle);
  if (_expansion) {
    MemoryRecord::Enable();
  } else {
    MemoryRecord::Disable();
  }
}

void ZorvDebugger::ShrinkGUIWindow() {
  // 50 and up is green, 30 to 49 yellow, below 30 red. The expanded window does not work this out
  // again; it reuses the stored colour.
  _fpsColor = _fps >= 50 ? kGreen : _fps >= 30 ? kYellow : kRed;
  // Only the top strip, 20 high, drags the window; 10000 is simply wider than both window sizes.
  Gui::DragWindow({0, 0, 10000, 20});
  const platform::GuiStyle style{24, _fpsColor};
  Gui::SetContentColor(_fpsColor);
  if (Gui::LayoutButton("FPS:" + std::to_string(_fps), {120, 32, &style})) {
    _expansion = true;
    // Only the size changes, so the window grows from its current corner.
    _windowRect.width = 600;
    _windowRect.height = 360;
  }
  Gui::SetContentColor(Color::White());
}

void ZorvDebugger::ExpansionGUIWindow() {
  Gui::DragWindow({0, 0, 10000, 20});
  Gui::BeginHorizontal();
  Gui::SetContentColor(_fpsColor);
  if (Gui::LayoutButton("FPS:" + std::to_string(_fps), {0, 30})) {
    _expansion = false;
    _windowRect.width = 100;
    _windowRect.height = 60;
  }
  // The tab index is cast to DebugType, so kTabs must keep the order of the enum: index 3 is
  // "Screen" and DebugType::Screen.
  for (int tab = 0; tab < static_cast<int>(std::size(texts::kTabs)); ++tab) {
    Gui::SetContentColor(static_cast<int>(_debugType) == tab ? Color::White() : kGray);
    if (Gui::LayoutButton(texts::kTabs[tab], {0, 30})) _debugType = static_cast<DebugType>(tab);
  }
  // Without this reset the chosen page would start in the colour of the last tab button, often
  // gray.
  Gui::SetContentColor(Color::White());
  Gui::EndHorizontal();
  switch (_debugType) {
    case DebugType::Console: ConsoleTab(); break;
    case DebugType::Memory: MemoryTab(); break;
    case DebugType::System: SystemTab(); break;
    case DebugType::Screen: ScreenTab(); break;
    case DebugType::Quality: QualityTab(); break;
    case DebugType::Environment: EnvironmentTab(); break;
  }
}

void ZorvDebugger::ConsoleTab() {
  Gui::BeginHorizontal();
  if (Gui::LayoutButton("Clear", {0, 30})) {
    _logInformations.clear();
    // The index points into the list just emptied, so the selection goes with it; -1 means nothing
    // is selected.
    _currentLogIndex = -1;
    _infoLogCount = _warningLogCount = _errorLogCount = _fatalLogCount = 0;
    _fpsColor = Color::White();
  }
  struct Filter {
    const char* name;
    bool* shown;
    int count;
  };
  // Each entry points at its flag, so the toggle below writes the member itself. Counts are copied
  // after the Clear button is handled and show zero in the same pass.
  const Filter filters[] = {{"Info", &_showInfoLog, _infoLogCount},
                            {"Warning", &_showWarningLog, _warningLogCount},
                            {"Error", &_showErrorLog, _errorLogCount},
                            {"Fatal", &_showFatalLog, _fatalLogCount}};
  for (const Filter& f : filters) {
    Gui::SetContentColor(*f.shown ? Color::White() : kGray);
    *f.shown = Gui::LayoutToggle(*f.shown, fmt::format("{} [{}]", f.name, f.count));
  }
  Gui::SetContentColor(Color::White());
  Gui::EndHorizontal();

  // A type that is none of the first three follows the Fatal toggle.
  auto shown = [this](const std::string& type) {
    return type == "Info" ? _showInfoLog : type == "Warning" ? _showWarningLog : type == "Error" ? _showErrorLog
                                                                                                 : _showFatalLog;
  };
  _scrollLogView = Gui::BeginScrollView(_scrollLogView, 165, true);
  // i is the position in the full list, not among the visible rows, so changing a filter does not
  // move the selection.
  for (int i = 0; i < static_cast<int>(_logInformations.size()); ++i) {
    const LogData& log = _logInformations[static_cast<std::size_t>(i)];
    if (!shown(log.type)) continue;
    Gui::BeginHorizontal();
    // Works like a radio button: switching on another row selects it, while switching off the
    // selected row changes nothing.
    if (Gui::LayoutToggle(_currentLogIndex == i, "") && _currentLogIndex != i) _currentLogIndex = i;
    Gui::SetContentColor(TypeColor(log.type));
    Gui::LayoutLabel("[" + log.type + "] ");
    Gui::LayoutLabel("[" + log.time + "] ");
    Gui::LayoutLabel(log.message);
    Gui::FlexibleSpace();
    Gui::SetContentColor(Color::White());
    Gui::EndHorizontal();
  }
  Gui::EndScrollView();
  _scrollCurrentLogView = Gui::BeginScrollView(_scrollCurrentLogView, 100, true);
  // The range check covers -1 and an index past the end. The filters are not consulted, so a
  // selected entry keeps its details on view while its row is hidden.
  if (_currentLogIndex >= 0 && _currentLogIndex < static_cast<int>(_logInformations.size())) {
    const LogData& log = _logInformations[static_cast<std::size_t>(_currentLogIndex)];
    Gui::LayoutLabel(log.message + "\r\n\r\n" + log.stackTrace);
  }
  Gui::EndScrollView();
}

void ZorvDebugger::MemoryTab() {
  TitleRow("Memory Information");
  // One reading feeds all five lines, so they belong to the same moment; the buttons below act
  // after the lines are drawn.
  const platform::MemoryCounters counters = platform::Memory::Counters();
  Gui::BeginVertical(true);
  Gui::LayoutLabel(texts::kReserved + MegabytesText(counters.totalReserved));
  Gui::LayoutLabel(texts::kAllocated + MegabytesText(counters.totalAllocated));
  Gui::LayoutLabel(texts::kUnused + MegabytesText(counters.totalUnusedReserved));
  Gui::LayoutLabel(texts::kScriptHeapSize + MegabytesText(counters.managedHeapSize));
  Gui::LayoutLabel(texts::kScriptHeapUsed + MegabytesText(counters.managedHeapUsed));
  Gui::EndVertical();
  if (ButtonRow(texts::kUnloadUnused)) platform::Memory::UnloadUnusedAssets();
  if (ButtonRow(texts::kCollect)) platform::Memory::CollectGarbage();
}

void ZorvDebugger::SystemTab() {
  TitleRow("System Information");
  const platform::DeviceInfo& d = platform::SystemInfo::Get();
  _scrollSystemView = Gui::BeginScrollView(_scrollSystemView, 250, true);
  Gui::LayoutLabel(std::string("操作系统：") + d.operatingSystem);
  Gui::LayoutLabel("系统内存：" + std::to_string(d.systemMemorySize) + "MB");
  Gui::LayoutLabel("处理器：" + d.processorType);
  Gui::LayoutLabel("处理器数量：" + std::to_string(d.processorCount));
  Gui::LayoutLabel("显卡：" + d.graphicsDeviceName);
  Gui::LayoutLabel("显卡类型：" + d.graphicsDeviceType);
  Gui::LayoutLabel("显存：" + std::to_string(d.graphicsMemorySize) + "MB");
  Gui::LayoutLabel("显卡标识：" + std::to_string(d.graphicsDeviceID));
  Gui::LayoutLabel("显卡供应商：" + d.graphicsDeviceVendor);
  Gui::LayoutLabel("显卡供应商标识码：" + std::to_string(d.graphicsDeviceVendorID));
  Gui::LayoutLabel("设备模式：" + d.deviceModel);
  Gui::LayoutLabel("设备名称：" + d.deviceName);
  Gui::LayoutLabel(std::string("设备类型：") + platform::DeviceTypeName(d.deviceType));
  Gui::LayoutLabel("设备标识：" + d.deviceUniqueIdentifier);
  Gui::EndScrollView();
}

void ZorvDebugger::ScreenTab() {
  TitleRow("Screen Information");
  Gui::BeginVertical(true);
  Gui::LayoutLabel(fmt::format("DPI：{}", platform::Screen::Dpi()));
  Gui::LayoutLabel("分辨率：" + platform::Screen::CurrentResolutionText());
  Gui::EndVertical();
  if (ButtonRow("全屏")) {
    // Keeps the current width and height and flips only the mode, so the same button enters and
    // leaves full screen.
    platform::Screen::SetResolution(platform::Screen::Width(), platform::Screen::Height(),
                                    !platform::Screen::FullScreen());
  }
}

void ZorvDebugger::QualityTab() {
  TitleRow("Quality Information");
  // Read before the buttons, so a press shows in the label from the next pass. With six levels
  // last is 5: level 5 gets the highest mark and level 3 none.
  const int level = platform::Quality::Level();
  const int last = static_cast<int>(platform::Quality::Names().size()) - 1;
  // The lowest wins when there is only one level.
  const char* suffix = level == 0 ? " [最低]" : level == last ? " [最高]" : "";
  Gui::BeginVertical(true);
  Gui::LayoutLabel("图形质量：" + platform::Quality::LevelName() + suffix);
  Gui::EndVertical();
  if (ButtonRow("降低一级图形质量")) platform::Quality::DecreaseLevel();
  if (ButtonRow("提升一级图形质量")) platform::Quality::IncreaseLevel();
}

void ZorvDebugger::EnvironmentTab() {
  TitleRow("Environment Information");
  Gui::BeginVertical(true);
  Gui::LayoutLabel("项目名称：" + platform::Application::ProductName());
  Gui::LayoutLabel("项目版本：" + platform::Application::Version());
  Gui::LayoutLabel(texts::kEngineVersion + platform::Application::EngineVersion());
  Gui::LayoutLabel("公司名称：" + platform::Application::CompanyName());
  Gui::EndVertical();
  if (ButtonRow("退出程序")) platform::Application::Quit();
}

}  // namespace kova
