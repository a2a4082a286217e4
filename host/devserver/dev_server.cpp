/*
 * Runs the HTTP server and the game server as one object whose lifetime is theirs. Construction
 * reads the signing file, builds the diff package when changed files are given, and only then
 * opens the two servers, so unreadable input stops it before a port is taken. PointSyscfg can
 * afterwards write the live addresses into a client's settings file.
 */
#include "host/devserver/dev_server.h"

#include <fmt/format.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "host/devserver/server_signing.h"

namespace kova::devserver {

namespace fs = std::filesystem;

namespace {

// mkdtemp writes the folder's real name over the six X's, so the pattern has to be a modifiable
// string.
fs::path FreshTemporaryFolder() {
  std::string pattern = (fs::temp_directory_path() / "kova-devserver.XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temporary folder");
  return pattern;
}

}  // namespace

DevServer::DevServer(const DevServerOptions& options, RequestLog& log) {
  const ServerSigning signing = ServerSigning::Read(options.signing);
  if (!options.changes.empty()) {
    fs::path work = options.work;
    // temporaryWork_ is set only here, so the destructor leaves a folder named by --work in place.
    if (work.empty()) work = temporaryWork_ = FreshTemporaryFolder();
    package_ = BuildDiffPackage(options.bundles, options.changes, work, options.packageVersion);
    log.Line(fmt::format("diff package {} (version {}, {} bytes, md5 {}): {}", package_->name, package_->version,
                         package_->bytes.size(), package_->md5, fmt::join(package_->entries, ", ")));
  }
  http_ = std::make_unique<testing::LocalHttpServer>(testing::LocalHttpServer::Tls::Off, options.host, options.httpPort);
  updates_ = std::make_unique<UpdateService>(*http_, signing.routerSign, package_, options.faults, log);
  game_ = std::make_unique<DemoGameServer>(options.host, static_cast<std::uint16_t>(options.gamePort), signing.scramble,
                                           options.heartbeat, options.faults.closeGameSessions, log);
  if (options.host != "127.0.0.1") log.Line("WARNING: listening on " + options.host + ", not only on loopback");
  log.Line(fmt::format("update service, packages and event log on {}; game server on {}", RouterUrl(), GameAddress()));
}

DevServer::~DevServer() {
  // The HTTP server stops (its threads joined) before the routes' owner goes.
  game_.reset();
  http_.reset();
  updates_.reset();
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  if (!temporaryWork_.empty()) fs::remove_all(temporaryWork_, ignored);
}

void DevServer::PointSyscfg(const fs::path& file) const {
  std::ifstream in(file, std::ios::binary);
  // With exceptions off, text that does not parse gives a discarded value, which is_object() turns
  // down before the file is truncated.
  auto syscfg = nlohmann::ordered_json::parse(std::string(std::istreambuf_iterator<char>(in), {}), nullptr, false);
  in.close();
  if (!syscfg.is_object()) throw std::runtime_error("no JSON object in " + file.string());
  syscfg["Router"] = RouterUrl();
  syscfg["Log"] = http_->Url("/log");
  syscfg["NLog"] = http_->Url("/nlog");
  syscfg["GameServer"] = GameAddress();
  std::ofstream(file, std::ios::binary | std::ios::trunc) << syscfg.dump(2) << '\n';
}

}  // namespace kova::devserver
