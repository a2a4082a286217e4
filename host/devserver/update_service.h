// kova-devserver's HTTP side on one LocalHttpServer: the update check
// ("/client_api/GetAgentConfig.php", its signature checked, "nothing to update" or the diff
// package by the client's "resVersion", its second address the same), the package download ("/packages/<name>", ranges
// honoured), the event-log sink ("/log", "/nlog") and a 404 for everything else. Only the
// package built in memory is ever served: no path reaches the disk. One line per request.
#pragma once

#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "host/devserver/devserver_options.h"
#include "host/devserver/diff_package.h"
#include "host/devserver/request_log.h"
#include "http_server/local_http_server.h"

namespace kova::devserver {

class UpdateService {
 public:
  // Routes are added to `http` at once; set up before traffic starts. No package: every check is
  // answered "nothing to update".
  UpdateService(testing::LocalHttpServer& http, std::string routerSign, std::optional<DiffPackage> package,
                const Faults& faults, RequestLog& log);

  // The bodies posted to the event-log sink, in arrival order.
  std::vector<std::string> Reports() const;
  std::string PackageUrl() const;

 private:
  void AnswerCheck(const httplib::Request& request, httplib::Response& response);
  void ServePackage(const httplib::Request& request, httplib::Response& response);
  void TakeReport(const httplib::Request& request, httplib::Response& response);

  testing::LocalHttpServer& http_;
  const std::string routerSign_;
  const std::optional<DiffPackage> package_;
  const Faults faults_;
  RequestLog& log_;
  std::atomic<int> checks_{0};
  std::atomic<int> rangedDownloads_{0};
  mutable std::mutex lock_;
  std::vector<std::string> reports_;
};

}  // namespace kova::devserver
