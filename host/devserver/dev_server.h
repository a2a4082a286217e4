// DevServer: everything kova-devserver runs, started in its constructor and stopped in its
// destructor: the diff package built from the changed files, the update service, package
// download and event-log sink on one HTTP port, and the game server on another. It listens on
// the options' host (127.0.0.1 unless told otherwise) and says where on its first lines.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "host/devserver/demo_game_server.h"
#include "host/devserver/devserver_options.h"
#include "host/devserver/diff_package.h"
#include "host/devserver/request_log.h"
#include "host/devserver/update_service.h"
#include "http_server/local_http_server.h"

namespace kova::devserver {

class DevServer {
 public:
  // Throws std::exception (a port taken, a signing file or changed file that does not read).
  DevServer(const DevServerOptions& options, RequestLog& log);
  ~DevServer();

  std::string RouterUrl() const { return http_->Url(""); }
  std::string GameAddress() const { return game_->Address(); }
  const std::optional<DiffPackage>& package() const { return package_; }
  UpdateService& updates() { return *updates_; }
  DemoGameServer& game() { return *game_; }

  // Rewrites the syscfg.json at `file`: "Router", "Log", "NLog" and "GameServer" point here;
  // every other key stays as it was.
  void PointSyscfg(const std::filesystem::path& file) const;

 private:
  std::filesystem::path temporaryWork_;  // removed at the end when the server made it
  std::optional<DiffPackage> package_;
  std::unique_ptr<testing::LocalHttpServer> http_;
  std::unique_ptr<UpdateService> updates_;
  std::unique_ptr<DemoGameServer> game_;
};

}  // namespace kova::devserver
