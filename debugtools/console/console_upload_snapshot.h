// What one screenshot upload needs of the console's main-thread state, copied when it is queued
// so the upload worker reads nothing the main thread may change meanwhile.
#pragma once

#include <string>

#include "debugtools/console/console_services.h"
#include "platform/json.h"

namespace kova::Assets::Script::Module::DebugConsole {

struct ConsoleUploadSnapshot {
  int quality = 20;          // picQuaValue
  platform::Json header;     // _headerJson
  std::string agentId;       // the shipped "PfNum"
  std::string signText;      // the client-log signing text; "" when the settings hold none
  bool allowHttpRedirect = false;  // debug builds
  ConsoleServices services;
};

}  // namespace kova::Assets::Script::Module::DebugConsole
