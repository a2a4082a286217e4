// Command-line options of kova-client, the desktop host. These are the platform's options,
// not the client's (the client itself has no command line): which folders stand for the
// device's, which platform to pretend to be, the screen, and how long and how fast to run.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/app.h"

namespace kova::host {

// A press at a screen point (pixels from the top left) held through frame `frame` and lifted
// before the next: pictures of what a touch opens (the debugger window expanded).
struct Tap {
  float x = 0;
  float y = 0;
  long frame = 1;
};

struct ClientOptions {
  std::string shipped;   // the package's shipped data folder (required)
  std::string data;      // the writable data folder (required)
  std::string appdata;   // the application data path; default: beside `data`, "<data>-appdata"
  std::string builtin;   // the built-in resources folder; none when empty
  platform::PlatformKind platform = platform::PlatformKind::Android;
  int screenWidth = 1334;
  int screenHeight = 750;
  int fps = 60;
  std::optional<long> frames;     // stop after this many frames
  std::optional<double> seconds;  // stop after this much engine time
  bool fast = false;              // no pacing: the clock advances 1/fps a frame
  std::string device;             // JSON file of device answers; built-in defaults when empty
  bool window = false;            // show the frames in a window (headless when none can open)
  std::string screenshot;         // write what the screen shows after frame `atFrame` (PNG)
  long atFrame = 1;               // the frame --screenshot is taken after (counting from 1)
  bool offline = false;           // the device reports no network
  // Unattended runs: press the sure button of every system alert once it has shown this many
  // frames (--answer-alerts: 30, half a second at 60 a second; --answer-alerts-after N); 0: never.
  long answerAlertsAfter = 0;
  std::vector<Tap> taps;          // --tap X,Y@N, any number
};

// --screenshot without --frames or --seconds ends the run with the screenshot's frame.
// Parses argv (without the program name). Throws ArgumentException with a message for the
// user on an unknown option, a missing value or a value that does not parse.
ClientOptions ParseClientOptions(const std::vector<std::string>& args);

extern const char* const kClientUsage;

}  // namespace kova::host
