/*
 * Shows finished frames in an SDL window and feeds mouse, wheel and Escape events to the
 * platform's input. Open either builds a complete window or returns null, and Handles releases
 * whatever was acquired by then. The host calls PumpEvents before a frame and Present after it.
 * Window rows count from the top and platform rows from the bottom, so both paths turn y over.
 */
#include "host/client/sdl_window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/app/input.h"
#include "platform/console.h"
#include "platform/ui/events/event_system.h"

namespace kova::host {
using namespace kova::platform;

// Created only after SDL_InitSubSystem has succeeded, since its destructor undoes that call once.
// The window goes first, while the video subsystem is still up.
struct SdlWindow::Handles {
  SDL_Window* window = nullptr;
  int width = 0;
  int height = 0;
  std::vector<Color32> flipped;  // the frame top row first, as SDL wants it
  ~Handles() {
    if (window != nullptr) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
};

std::unique_ptr<SdlWindow> SdlWindow::Open(const std::string& title, int width, int height) {
  // The frames are software pixels: a plain window surface shows them, no GL is needed.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Console::Error(std::string("Cannot open a window (") + SDL_GetError() + "); running headless");
    return nullptr;
  }
  auto handles = std::make_unique<Handles>();
  // Without a display SDL falls back to a driver that shows nothing: that is no window, unless
  // it was asked for by name (SDL_VIDEODRIVER, as the tests do).
  const std::string driver = SDL_GetCurrentVideoDriver() != nullptr ? SDL_GetCurrentVideoDriver() : "";
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  // With the dummy driver and SDL_VIDEODRIVER unset this gives up; with SDL_VIDEODRIVER set to
  // dummy it carries on.
  if ((driver == "offscreen" || driver == "dummy") && (asked == nullptr || driver != asked)) {
    Console::Error("Cannot open a window (no display); running headless");
    return nullptr;
  }
  handles->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, 0);
  if (handles->window == nullptr) {
    Console::Error(std::string("Cannot open a window (") + SDL_GetError() + "); running headless");
    return nullptr;
  }
  handles->width = width;
  handles->height = height;
  return std::unique_ptr<SdlWindow>(new SdlWindow(std::move(handles)));
}

SdlWindow::SdlWindow(std::unique_ptr<Handles> handles) : handles_(std::move(handles)) {}

SdlWindow::~SdlWindow() = default;

// Aims at the pixel's centre. In a window 750 high, y 0 becomes 749.5 and y 749 becomes 0.5.
Vector2 SdlWindow::ToScreen(int x, int y) const {
  return {static_cast<float>(x) + 0.5f, static_cast<float>(handles_->height - 1 - y) + 0.5f};
}

bool SdlWindow::PumpEvents() {
  bool open = true;
  SDL_Event event;
  // The queue is drained even after a close event, so events behind it are still handled before
  // false is returned.
  while (SDL_PollEvent(&event) != 0) {
    switch (event.type) {
      case SDL_QUIT: open = false; break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) open = false;
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == SDL_BUTTON_LEFT) {
          mouseDown_ = true;
          Input::TouchDown(kMouseFinger, ToScreen(event.button.x, event.button.y));
        }
        break;
      case SDL_MOUSEMOTION:
        if (mouseDown_) Input::TouchMove(kMouseFinger, ToScreen(event.motion.x, event.motion.y));
        break;
      case SDL_MOUSEBUTTONUP:
        // A release counts only after a press seen here. The move before it makes the finger lift
        // where the button was let go, even if no motion event reported that point.
        if (event.button.button == SDL_BUTTON_LEFT && mouseDown_) {
          mouseDown_ = false;
          Input::TouchMove(kMouseFinger, ToScreen(event.button.x, event.button.y));
          Input::TouchUp(kMouseFinger);
        }
        break;
      case SDL_MOUSEWHEEL: {
        int x = 0, y = 0;
        // The wheel event's x and y are scroll amounts, so the pointer's place is asked for
        // separately.
        SDL_GetMouseState(&x, &y);
        if (EventSystem* system = EventSystem::current()) {
          system->QueueScroll(ToScreen(x, y), {static_cast<float>(event.wheel.x), static_cast<float>(event.wheel.y)});
        }
        break;
      }
      case SDL_KEYDOWN:
        // A held key sends repeated key-down events; only the first is a press.
        if (event.key.keysym.sym == SDLK_ESCAPE && event.key.repeat == 0) Input::PressKey(KeyCode::Escape);
        break;
      case SDL_KEYUP:
        if (event.key.keysym.sym == SDLK_ESCAPE) Input::ReleaseKey(KeyCode::Escape);
        break;
      default: break;
    }
  }
  return open;
}

void SdlWindow::Present(const FrameBuffer& frame) {
  if (frame.width() <= 0 || frame.height() <= 0) return;
  // Fetched afresh for each frame, because SDL drops the old surface when the window is resized.
  SDL_Surface* target = SDL_GetWindowSurface(handles_->window);
  if (target == nullptr) return;
  auto& flipped = handles_->flipped;
  flipped.resize(frame.pixels().size());
  for (int y = 0; y < frame.height(); ++y) {
    std::copy_n(frame.Row(frame.height() - 1 - y), frame.width(),
                flipped.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(frame.width()));
  }
  // Wraps the flipped pixels without copying them, so the vector must not be resized until the
  // surface is freed. The pitch of width * 4 relies on Color32 being four bytes.
  SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(flipped.data(), frame.width(), frame.height(), 32,
                                                           frame.width() * 4, SDL_PIXELFORMAT_RGBA32);
  if (source == nullptr) return;
  // A surface with alpha blends by default, which would let the previous picture show through
  // pixels that are not opaque.
  SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
  if (source->w == target->w && source->h == target->h) {
    SDL_BlitSurface(source, nullptr, target, nullptr);
  } else {
    SDL_BlitScaled(source, nullptr, target, nullptr);
  }
  SDL_FreeSurface(source);
  SDL_UpdateWindowSurface(handles_->window);
}

// A point outside the surface gives all zeros, alpha included, while a real pixel has alpha 255,
// so the two can be told apart.
Color32 SdlWindow::PresentedPixel(int x, int y) const {
  SDL_Surface* surface = SDL_GetWindowSurface(handles_->window);
  if (surface == nullptr || x < 0 || y < 0 || x >= surface->w || y >= surface->h) return {0, 0, 0, 0};
  SDL_LockSurface(surface);
  const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch;
  Uint32 value = 0;
  // A pixel may be narrower than value, so only its own bytes are copied and the rest stay zero.
  std::memcpy(&value, row + static_cast<std::ptrdiff_t>(x) * surface->format->BytesPerPixel,
              surface->format->BytesPerPixel);
  SDL_UnlockSurface(surface);
  Uint8 r = 0, g = 0, b = 0, a = 0;
  SDL_GetRGBA(value, surface->format, &r, &g, &b, &a);
  return {r, g, b, 255};
}

}  // namespace kova::host
