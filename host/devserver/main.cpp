// kova-devserver: the sample's local services for running and testing the client end to end
// (see host/devserver/dev_server.h). It runs until SIGINT or SIGTERM.
#include <csignal>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "host/devserver/dev_server.h"

namespace {
// volatile sig_atomic_t is the type a signal handler may write while the loop in main reads it.
volatile std::sig_atomic_t gStop = 0;
}  // namespace

// Exit status 2 means a bad command line, 1 a failure while starting or running, 0 a stop by
// signal.
int main(int argc, char** argv) {
  using namespace kova::devserver;
  DevServerOptions options;
  try {
    options = ParseDevServerOptions(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::invalid_argument& e) {
    std::fprintf(stderr, "kova-devserver: %s\n%s", e.what(), kDevServerUsage);
    return 2;
  }
  // Set before the server starts, so a signal during start-up is remembered and ends the loop at
  // its first test.
  std::signal(SIGINT, [](int) { gStop = 1; });
  std::signal(SIGTERM, [](int) { gStop = 1; });
  RequestLog log;
  try {
    DevServer server(options, log);
    if (!options.pointSyscfg.empty()) {
      server.PointSyscfg(options.pointSyscfg);
      log.Line("pointed " + options.pointSyscfg.string() + " here");
    }
    // Comes after the syscfg rewrite, so whoever waits for this file finds both done.
    if (!options.readyFile.empty()) std::ofstream(options.readyFile) << server.RouterUrl() << '\n';
    while (gStop == 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    log.Line("stopping");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kova-devserver: %s\n", e.what());
    return 1;
  }
  return 0;
}
