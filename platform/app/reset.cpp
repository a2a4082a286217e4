/*
 * Resets the app services in one call, dropping outstanding URL requests before the preferences,
 * screen and other state go.
 */
#include "platform/android/java_side.h"
#include "platform/app.h"

namespace kova::platform {

void ResetAppServices() {
  UrlReader::Reset();
  PlayerPrefs::Reset();
  Application::Reset();
  Screen::Reset();
  Quality::Reset();
  SystemInfo::Reset();
  Clipboard::Reset();
  Input::Reset();
  WallClock::Reset();
  JavaSide::Reset();
}

}  // namespace kova::platform
