#include "host/client/client_host.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "boot/boot.h"
#include "boot/report/report_install.h"
#include "boot/update/update_install.h"
#include "debugtools/debugtools.h"
#include "foundation/c_log_witer.h"
#include "foundation/foundation.h"
#include "foundation/glog.h"
#include "host/client/alert_answerer.h"
#include "host/client/first_scene.h"
#include "host/layers/every_layer.h"
#include "modules/modules.h"
#include "platform/android.h"
#include "platform/app.h"
#include "platform/platform.h"
#include "platform/render.h"
#include "runtime/entry/install_game_services.h"
#include "runtime/luahost/lua_host_seams.h"
#include "runtime/luahost/lua_host_wiring.h"
#include "runtime/runtime.h"
#include "uikit/uikit.h"

namespace kova::host {
namespace {

using namespace kova::platform;

std::atomic<bool> gStopRequested{false};

void PrintConsoleLine(LogType type, const std::string& text) {
  const char* prefix = "";
  switch (type) {
    case LogType::Warning: prefix = "[warning] "; break;
    case LogType::Error: prefix = "[error] "; break;
    case LogType::Assert: prefix = "[assert] "; break;
    case LogType::Exception: prefix = "[exception] "; break;
    case LogType::Log: break;
  }
  std::fprintf(stdout, "%s%s\n", prefix, text.c_str());
  std::fflush(stdout);
}

void MakeFolder(const std::string& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) throw IOException("Cannot make the folder " + folder + ": " + error.message());
}

// The device file feeds the system information and the simulated Java side. Either reader's
// complaint names the key; this names the file too.
void LoadDeviceFile(const std::string& path) {
  try {
    SystemInfo::LoadFile(path);
    JavaSide::LoadDeviceFile(path);
  } catch (const Exception& e) {
    std::string message = e.Message();
    const std::string prefix = "device file: ";
    if (message.rfind(prefix, 0) == 0) message.erase(0, prefix.size());
    throw DeviceFileException("device file " + path + ": " + message);
  }
}

}  // namespace

ClientHost::ClientHost(ClientOptions options) : options_(std::move(options)) {
  gStopRequested = false;
  Console::SetOutput(PrintConsoleLine);
  // Inside the editor the logger writes to the console already; elsewhere its file is the only
  // trace of a run, so each line it writes there is echoed too.
  if (options_.platform != PlatformKind::Editor) {
    CLogWiter::SetLineEcho([](const std::string& line) { PrintConsoleLine(LogType::Log, line); });
  }
  MakeFolder(options_.data);
  MakeFolder(options_.appdata);
  Application::SetPlatform(options_.platform);
  if (options_.offline) Application::SetInternetReachability(Reachability::NotReachable);
  // The logger's sinks follow the platform (the engine console inside the editor only).
  GLog::InitLog();
  Application::SetWritableDataFolder(std::filesystem::absolute(options_.data).string());
  Application::SetApplicationDataPath(std::filesystem::absolute(options_.appdata).string());
  Application::SetShippedFolderPath(std::filesystem::absolute(options_.shipped).string());
  Screen::SetSize(options_.screenWidth, options_.screenHeight);
  if (!options_.device.empty()) LoadDeviceFile(options_.device);

  engine_ = std::make_unique<Engine>();
  if (!options_.builtin.empty()) Resources::SetBuiltinFolder(options_.builtin);
  RegisterEveryLayer();
  // The Lua host binds the layers up to its own; the layers above it join through this slot.
  LuaHostSeams::bindUpperLayers = [](lua_State* L) {
    kova::modules::BindLua(L);
    kova::debugtools::BindLua(L);
  };
  LuaHostWiring::Install();
  // The game entry's calls into the start-up screens, the first-package resources and the SDK bridge.
  InstallGameServices();
  kova::InstallLossReporter();  // the boot's step reports and the report sender leave for real
  kova::InstallUpdateCheck();   // the boot asks the update service ("Router") for real
  RegisterFirstScene();
  if (options_.window) window_ = SdlWindow::Open("Kova", options_.screenWidth, options_.screenHeight);
}

ClientHost::~ClientHost() {
  window_.reset();
  engine_.reset();
  LuaHostWiring::Uninstall();
  CLogWiter::SetLineEcho(nullptr);
  Console::SetOutput(nullptr);
}

void ClientHost::RequestStop() { gStopRequested = true; }

bool ClientHost::BoundReached() const {
  if (options_.frames && frames_ >= *options_.frames) return true;
  if (options_.seconds && Time::time() >= *options_.seconds) return true;
  return false;
}

int ClientHost::Run() {
  using Clock = std::chrono::steady_clock;
  const double frameTime = 1.0 / options_.fps;
  SceneManager::LoadScene(kFirstSceneName);
  int status = 0;
  auto last = Clock::now();
  auto next = last;
  AlertAnswerer answerer(options_.answerAlertsAfter);
  while (!BoundReached() && !engine_->HasQuit() && !Application::QuitRequested()) {
    if (gStopRequested) {
      Application::Quit();
      break;
    }
    double dt = frameTime;
    if (!options_.fast) {
      next += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(frameTime));
      std::this_thread::sleep_until(next);
      const auto now = Clock::now();
      dt = std::chrono::duration<double>(now - last).count();
      last = now;
    }
    if (window_ && !window_->PumpEvents()) {
      Application::Quit();
      break;
    }
    QueueTaps(frames_ + 1);
    engine_->Tick(dt);
    ++frames_;
    if (options_.answerAlertsAfter > 0 && !engine_->HasQuit()) answerer.AfterFrame();
    if (!PresentFrame()) status = 1;
  }
  engine_->Quit();
  return status;
}

void ClientHost::QueueTaps(long frame) {
  for (std::size_t i = 0; i < options_.taps.size(); ++i) {
    const Tap& tap = options_.taps[i];
    const int finger = 9000 + static_cast<int>(i);
    if (tap.frame == frame) Input::TouchDown(finger, {tap.x, static_cast<float>(Screen::Height()) - tap.y});
    if (tap.frame + 1 == frame) Input::TouchUp(finger);
  }
}

bool ClientHost::PresentFrame() {
  if (engine_->HasQuit()) return true;  // the scene is gone: nothing left to show
  if (window_) window_->Present(FrameRenderer::Get().ScreenFrame());
  if (options_.screenshot.empty() || frames_ != options_.atFrame) return true;
  try {
    WriteScreenPng(options_.screenshot);
    std::fprintf(stdout, "Screenshot of frame %ld written to %s\n", frames_, options_.screenshot.c_str());
    return true;
  } catch (const Exception& e) {
    Console::Error(e.Message());
    return false;
  }
}

}  // namespace kova::host
