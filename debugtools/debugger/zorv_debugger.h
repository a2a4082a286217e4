// ZorvDebugger: the debug builds' overlay window "DEBUGGER". Collapsed it is a 100 x 60 window
// at 40 % of the screen width with the frame rate on a coloured button; pressed, it grows to
// 600 x 360 with six tabs (console, memory, system, screen, quality, environment). The window
// keeps its dragged place; while expanded it keeps the memory monitor on, collapsed off (on
// every GUI pass). The frame rate is frames x 10^6 / elapsed real time in whole microseconds,
// in integers, so a rate exactly at a colour's edge is not lost to rounding. Its log handler
// records nothing: the console tab stays empty. With AllowDebugging false it draws, subscribes
// and counts nothing. Added by the game entry; main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "debugtools/debugger/log_data.h"
#include "platform/console.h"
#include "platform/imgui.h"

namespace kova {

class ZorvDebugger final : public platform::GuiBehaviour {
 public:
  bool AllowDebugging = true;
  float UpdateInterval = 0.5f;
  DebugType _debugType = DebugType::Console;
  std::vector<LogData> _logInformations;
  int _currentLogIndex = -1;
  int _infoLogCount = 0;
  int _warningLogCount = 0;
  int _errorLogCount = 0;
  int _fatalLogCount = 0;
  bool _showInfoLog = true;
  bool _showWarningLog = true;
  bool _showErrorLog = true;
  bool _showFatalLog = true;
  platform::Vector2 _scrollLogView;
  platform::Vector2 _scrollCurrentLogView;
  platform::Vector2 _scrollSystemView;
  bool _expansion = false;
  platform::Rect _windowRect;
  int _fps = 0;
  platform::Color _fpsColor = platform::Color::White();
  int _frameNumber = 0;
  float _lastShowFPSTime = 0;

  // A byte count as the memory tab shows it: whole millions of bytes (integer division) + "MB".
  static std::string MegabytesText(std::int64_t bytes);

  // The handler subscribed to the engine's log messages.
  void LogHandler(const std::string& text, const std::string& stack, platform::LogType type);

 protected:
  void OnAwake() override;
  void Start() override;
  void Update() override;
  void OnGUI() override;
  void OnDestroy() override;

 private:
  void ShrinkGUIWindow();
  void ExpansionGUIWindow();
  void ConsoleTab();
  void MemoryTab();
  void SystemTab();
  void ScreenTab();
  void QualityTab();
  void EnvironmentTab();

  bool subscribed_ = false;
  std::int64_t lastShowMicros_ = 0;  // _lastShowFPSTime in whole microseconds
};

}  // namespace kova
