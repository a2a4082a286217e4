// The settings of kova-devserver: where it listens (127.0.0.1 and ephemeral ports unless told
// otherwise), the folders it builds the diff package from, the signing file it checks the
// update check against, the game server's pace, and the fault switches tests turn on.
// ParseDevServerOptions throws std::invalid_argument with a message for the user.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace kova::devserver {

struct Faults {
  int failChecks = 0;        // the first N update checks are answered 503 with a body that is no JSON
  int cutDownloads = 0;      // the first N package downloads close the connection half-way
  int closeGameSessions = 0;  // the first N game sessions are closed by the server after their first echo
};

struct DevServerOptions {
  std::string host = "127.0.0.1";
  int httpPort = 0;  // 0: an ephemeral port
  int gamePort = 0;
  std::filesystem::path bundles;  // the shipped bundle sources (sample/bundles)
  std::filesystem::path changes;  // the changed files, laid out as `bundles`; none: nothing to update
  std::filesystem::path signing;  // signing.json shared with the client
  std::filesystem::path work;     // where the package is built; a fresh temporary folder when empty
  int packageVersion = 2;         // the resource version the package brings
  std::chrono::milliseconds heartbeat{1000};
  Faults faults;
  std::filesystem::path pointSyscfg;  // a syscfg.json to point at this server ("Router", "Log", "NLog", "GameServer")
  std::filesystem::path readyFile;    // written once everything listens
};

DevServerOptions ParseDevServerOptions(const std::vector<std::string>& args);

extern const char* const kDevServerUsage;

}  // namespace kova::devserver
