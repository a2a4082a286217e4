// The desktop host's run of the client: sets the platform's services from the options, makes
// the engine, loads the first scene and drives frames until the client quits, the bound is
// reached or a stop is asked for (a signal). Main thread; one ClientHost at a time.
#pragma once

#include <atomic>
#include <memory>

#include "host/client/options.h"
#include "host/client/sdl_window.h"
#include "platform/engine.h"

namespace kova::host {

// A --device file that cannot be read, is not JSON or has a wrong key: kova-client exits with 2.
class DeviceFileException : public platform::FormatException {
 public:
  using FormatException::FormatException;
  const char* KindName() const noexcept override { return "DeviceFileException"; }
};

class ClientHost {
 public:
  // Points the services at the option's folders (made when missing), screen, platform and
  // device answers; makes the engine and registers every layer's types. Throws on a bad
  // device file or a folder that cannot be made.
  explicit ClientHost(ClientOptions options);
  ~ClientHost();

  // Loads the first scene, then runs frames: paced to --fps, or back to back under --fast with
  // the clock advancing 1/fps a frame. Ends on Application::Quit, the frame or time bound, or
  // RequestStop; then the quit callbacks run and everything is destroyed. Returns the exit status.
  // With --window each frame is shown after it ran (and the window's events go to the input
  // before the next); closing the window quits. --screenshot writes the screen after frame
  // --at-frame; a screenshot that cannot be written makes the exit status 1.
  int Run();

  // Any thread, also a signal handler: the run quits after the current frame.
  static void RequestStop();

  platform::Engine& engine() { return *engine_; }
  // Null without --window, or when no window could open.
  SdlWindow* window() { return window_.get(); }

 private:
  bool BoundReached() const;
  // Before frame `frame`: the --tap presses that begin or end there.
  void QueueTaps(long frame);
  // After each frame: the window shows it, the screenshot is written at its frame.
  bool PresentFrame();

  ClientOptions options_;
  std::unique_ptr<platform::Engine> engine_;
  std::unique_ptr<SdlWindow> window_;
  long frames_ = 0;
};

}  // namespace kova::host
