// Key and touch input as the client polls it: keys down this frame, held, and up this frame;
// the touches on the screen. The host and tests inject events at any time between frames; the
// engine calls Input::BeginFrame() once per frame (the input step, after the main-thread
// queue) and only then do the queued events show. Main thread.
#pragma once

#include <vector>

#include "platform/math.h"

namespace kova::platform {

// Key numbers: printable keys and the control keys below are their character codes; the
// letters are the lower-case codes, so KeyCode::A is 97; the numeric keypad is 256 to 265 and
// the mouse buttons 323 to 325, the numbering the scripts' key constants use. Escape is also
// the Android back button.
enum class KeyCode : int {
  None = 0,
  Backspace = 8,
  Tab = 9,
  Return = 13,
  Escape = 27,
  Space = 32,
  Alpha0 = 48, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  BackQuote = 96,
  A = 97, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Delete = 127,
  Keypad0 = 256, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
  UpArrow = 270, DownArrow, RightArrow, LeftArrow,
  F1 = 280, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  LeftShift = 300, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
  Mouse0 = 323, Mouse1, Mouse2,
};

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
  int fingerId = 0;
  Vector2 position;  // pixels, origin at the bottom left of the screen
  TouchPhase phase = TouchPhase::Began;
};

class Input {
 public:
  // The key went down in this frame. A key pressed and released between two frames is down
  // and up in the same frame, and not held.
  static bool KeyDown(KeyCode key);
  // The key is held at this frame.
  static bool KeyHeld(KeyCode key);
  // The key went up in this frame.
  static bool KeyUp(KeyCode key);

  // The touches of this frame, a touch that ended in this frame included (phase Ended); it is
  // gone from the next frame on.
  static int TouchCount();
  static const std::vector<Touch>& Touches();

  // ---- injection (host and tests) ----
  // Pressing a held key, or releasing one that is not held, changes nothing.
  static void PressKey(KeyCode key);
  static void ReleaseKey(KeyCode key);
  // A finger that is already down moves instead; lifting an unknown finger changes nothing.
  static void TouchDown(int fingerId, Vector2 position);
  static void TouchMove(int fingerId, Vector2 position);
  static void TouchUp(int fingerId);

  // Starts a frame: the events queued since the last call take effect, in the order given.
  static void BeginFrame();

  // No keys held, no touches, nothing queued.
  static void Reset();
};

}  // namespace kova::platform
