// The desktop host's window (SDL2): shows each frame the renderer draws, at the screen's size,
// and turns what the user does into the platform's input: the left mouse button is one finger
// (press, drag, release), the wheel scrolls under the pointer, Escape is the back key, closing
// the window quits. Main thread. Open fails softly: without a display there is no window and
// the host stays headless.
#pragma once

#include <memory>
#include <string>

#include "platform/render/raster/frame_buffer.h"

namespace kova::host {

class SdlWindow {
 public:
  // The finger id the mouse drives.
  static constexpr int kMouseFinger = 0;

  // Null, after an engine-console error naming the cause, when no window can be opened.
  static std::unique_ptr<SdlWindow> Open(const std::string& title, int width, int height);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // Hands the events queued since the last call to the platform's input (taking effect in the
  // next frame's input step). False once the user closed the window.
  bool PumpEvents();
  // Shows the frame (rows from the bottom), scaled to the window when their sizes differ.
  void Present(const platform::FrameBuffer& frame);

  // The window's pixel at (x, y) from the top-left, as last presented: for tests.
  platform::Color32 PresentedPixel(int x, int y) const;

 private:
  struct Handles;
  explicit SdlWindow(std::unique_ptr<Handles> handles);
  // Window y (from the top) to screen y (from the bottom).
  platform::Vector2 ToScreen(int x, int y) const;

  std::unique_ptr<Handles> handles_;
  bool mouseDown_ = false;
};

}  // namespace kova::host
