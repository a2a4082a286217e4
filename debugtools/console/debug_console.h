// DebugConsole: the debug console's store. It turns log messages into console messages, drops
// those an active filter matches (errors excepted), keeps the rest oldest first, feeds the open
// window live, trims the store once a second, and holds the filter lists, the ten commands and
// the upload state. Nothing in the client starts it: a caller runs InitDebugConsole, subscribes
// HandleLog to the engine's log callback and opens DebugConsoleView. Main-thread state: a
// message logged on another thread is handed to the main thread before it touches anything.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "debugtools/console/debug_console_msg.h"
#include "foundation/single.h"
#include "platform/engine/object.h"
#include "platform/json.h"
#include "platform/console.h"

namespace kova::platform {
class Camera;
class GameObject;
class Transform;
}  // namespace kova::platform

namespace kova::Assets::Script::Module::DebugConsole {

struct ConsoleUploadSnapshot;

class DebugConsole : public Single<DebugConsole> {
 public:
  using ConsoleCodeType = Module::DebugConsole::ConsoleCodeType;
  using LogBack = std::function<void(const DebugConsoleMsg&)>;

  // The per-second store check's key.
  static constexpr const char* kCountCheckKey = "DebugConsoleCountCheck";
  static constexpr std::size_t kMaxStoredMessages = 10000;

  void Init();
  void InitDebugConsole();

  // The engine's log callback, any thread.
  void HandleLog(const std::string& logString, const std::string& stackTrace, platform::LogType type);
  // A logging-system message, any thread.
  void GlogAttackLog(const std::string& str, const std::string& trace, LogLevel logLevel);
  static LogLevel GetLogLevelByLogType(platform::LogType type);

  void CheckFilter(DebugConsoleMsg msg);
  static bool CheckHasErrorMsg(const DebugConsoleMsg& msg);
  void SaveMsg(DebugConsoleMsg& msg);
  void CheckMsgCount();

  // Advances on every read: 1, 2, ..., 10001, then 2, 3, ...
  int MsgIndex();
  bool InfoTag() const { return infoTag_; }
  void SetInfoTag(bool value) { infoTag_ = value; }

  void AddLogBack(LogBack act) { _logBack = std::move(act); }
  void RemoveLogBack() { _logBack = nullptr; }
  // Nothing before Init made the lists; a remove outside the list does nothing.
  void AddPreFilter(const std::string& str);
  void AddUseFilter(const std::string& str);
  void RemovePreFilter(int index);
  void RemoveUseFilter(int index);

  void InitCodeList();
  void AddCode(const std::string& name, ConsoleCodeType type, ConsoleCodeVo::Fun fun);
  // Makes the mini-map camera "MapCamera" once; places it under `parent` when one is given.
  void InitCamera(platform::GameObject* parent);
  void InitCompiler() {}

  // ---- uploads (debug_console_uploads.cpp) ----
  void InitJsonHeader();
  // The client-log form of a message record.
  std::string CreateJsonErrorRts(int level, const std::string& errorTitle, const std::string& errorDetail) const;
  std::string CreateJsonPicNameRts(const std::string& picName) const;
  // key=value pairs percent-encoded, then "&time=" and "&md5=" over the raw values.
  std::string FormatListParamToStr(const std::vector<std::pair<std::string, std::string>>& params) const;
  // Sends a form to the client-log service when upLoadSwitch is on or picUse; blocking, silent.
  void PostErrorLog(const std::string& param, bool picUse) const;
  platform::Json CreateJsonSave(const std::string& picName) const;
  // Blocking; a failure is logged as a Warning.
  void PostPicName(const platform::Json& param, bool picUse) const;
  // The upload chain on a pool thread; returns at once.
  void AsynPicturePost(std::vector<std::uint8_t> bytes);
  // The chain on the calling thread (main): true when the file store answered 200.
  bool PicturePostProcess(const std::vector<std::uint8_t>& bytes);

  // ---- state, as the window and the commands use it ----
  bool upLoadSwitch = false;
  int msgIndex = 0;
  std::optional<std::vector<DebugConsoleMsg>> msgList;
  LogBack _logBack;
  std::optional<std::vector<ConsoleCodeVo>> consoleCodeList;
  std::optional<std::vector<std::string>> preFilterList;
  std::optional<std::vector<std::string>> useFilterList;
  bool infoUpLoadTag = false;
  int picQuaValue = 20;
  platform::Ref<platform::Camera> _mainCamera;
  platform::Ref<platform::Transform> _cameraTransform;
  platform::Json _headerJson = platform::Json::object();
  std::string picReturnName;

 private:
  void Capture(LogLevel level, const std::string& text, const std::string& stack);
  void SendRecord(int level, const DebugConsoleMsg& msg);
  ConsoleUploadSnapshot Snapshot() const;

  bool infoTag_ = false;
};

}  // namespace kova::Assets::Script::Module::DebugConsole
