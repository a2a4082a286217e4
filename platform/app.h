// Application and device services: folders, running platform, reachability, quit, open URL,
// URL reader, frame rate, screen and sleep, quality levels, device data, player preferences,
// the engine console and log callback, clipboard, key and touch input, the local wall clock.
// Each is a static service set by the host or a test; ResetAppServices() makes them all fresh.
#pragma once

#include "platform/app/application.h"
#include "platform/app/clipboard.h"
#include "platform/app/input.h"
#include "platform/app/player_prefs.h"
#include "platform/app/quality.h"
#include "platform/app/screen.h"
#include "platform/app/system_info.h"
#include "platform/app/url_reader.h"
#include "platform/app/wall_clock.h"
#include "platform/console.h"
#include "platform/core.h"

namespace kova::platform {

// Every service above back to its defaults (the console excepted: Console::Reset); preferences
// are forgotten unsaved and URL reads in flight never complete. Main thread, between frames.
void ResetAppServices();

}  // namespace kova::platform
