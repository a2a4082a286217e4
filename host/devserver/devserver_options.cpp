/*
 * Turns the command line into a DevServerOptions in one pass over option and value pairs. Numeric
 * values go through Number with the range of their option, and rules that span several options are
 * checked once the loop is over, so the order of options does not matter. Whether paths exist and
 * addresses can be bound is left to the code that uses them.
 */
#include "host/devserver/devserver_options.h"

#include <stdexcept>

namespace kova::devserver {

// The defaults named here are only text; those in force are the initialisers in DevServerOptions,
// so change both together.
const char* const kDevServerUsage = R"(usage: kova-devserver --signing FILE [--bundles DIR --changes DIR] [options]
  --signing FILE        the signing settings shared with the client (signing.json)
  --bundles DIR         the shipped bundle sources
  --changes DIR         changed files laid out as --bundles: packed into one diff package
                        (without it every update check is answered "nothing to update")
  --version N           the resource version the package brings (default 2)
  --host ADDRESS        the IPv4 address to listen on (default 127.0.0.1, loopback only)
  --port N              the HTTP port: update check, packages, event log (default: ephemeral)
  --game-port N         the game server's port (default: ephemeral)
  --heartbeat-ms N      the game server's heartbeat interval (default 1000)
  --work DIR            where the package is built (default: a fresh temporary folder)
  --point-syscfg FILE   rewrite this syscfg.json's "Router", "Log", "NLog" and "GameServer"
  --ready-file FILE     written once everything listens
  --fail-checks N       fault: answer the first N update checks 503 with garbage
  --cut-downloads N     fault: close the first N package downloads half-way
  --close-game N        fault: close the first N game sessions after their first echo
)";

namespace {

int Number(const std::string& option, const std::string& text, int low, int high) {
  std::size_t used = 0;
  int value = 0;
  try {
    value = std::stoi(text, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  // stoi stops at the first character it cannot use, so `used` is compared with the whole length:
  // "80x" gives 80 with used 2 against size 3 and is refused. A number too large for int makes
  // stoi throw, and used 0 then leads to the same message.
  if (used != text.size() || value < low || value > high) {
    throw std::invalid_argument(option + " takes a number from " + std::to_string(low) + " to " +
                                std::to_string(high) + ", not '" + text + "'");
  }
  return value;
}

}  // namespace

DevServerOptions ParseDevServerOptions(const std::vector<std::string>& args) {
  DevServerOptions options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& option = args[i];
    // Each option takes one value, so a last word standing alone is refused before its name is
    // looked at; hence the two-sided message.
    if (i + 1 >= args.size()) throw std::invalid_argument(option + " needs a value, or is unknown");
    // Steps over the value whatever it looks like; a repeated option overwrites the earlier one.
    const std::string& value = args[++i];
    if (option == "--signing") {
      options.signing = value;
    } else if (option == "--bundles") {
      options.bundles = value;
    } else if (option == "--changes") {
      options.changes = value;
    } else if (option == "--version") {
      // Starting at 1 keeps the package newer than a client that sends no version, which the
      // update service counts as 0.
      options.packageVersion = Number(option, value, 1, 1 << 30);
    } else if (option == "--host") {
      options.host = value;
    } else if (option == "--port") {
      options.httpPort = Number(option, value, 0, 65535);
    } else if (option == "--game-port") {
      options.gamePort = Number(option, value, 0, 65535);
    } else if (option == "--heartbeat-ms") {
      options.heartbeat = std::chrono::milliseconds(Number(option, value, 10, 3600000));
    } else if (option == "--work") {
      options.work = value;
    } else if (option == "--point-syscfg") {
      options.pointSyscfg = value;
    } else if (option == "--ready-file") {
      options.readyFile = value;
    } else if (option == "--fail-checks") {
      options.faults.failChecks = Number(option, value, 0, 1000);
    } else if (option == "--cut-downloads") {
      options.faults.cutDownloads = Number(option, value, 0, 1000);
    } else if (option == "--close-game") {
      options.faults.closeGameSessions = Number(option, value, 0, 1000);
    } else {
      throw std::invalid_argument("unknown option " + option);
    }
  }
  if (options.signing.empty()) throw std::invalid_argument("--signing is required");
  // --bundles alone is accepted: without --changes no package is built and the folder is not read.
  if (options.bundles.empty() && !options.changes.empty()) throw std::invalid_argument("--changes needs --bundles");
  return options;
}

}  // namespace kova::devserver
