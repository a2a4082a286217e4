/*
 * Carries the client's update conversation over HTTP: a check tells it whether a newer package
 * exists, the address in that reply leads to the download route, and reports are posted back. The
 * constructor registers the handlers, which may run on several threads at once: the counters are
 * atomic, a mutex guards the reports, and the package is const. The fault switches act on the
 * first checks and ranged downloads, counted over the service's lifetime.
 */
#include "host/devserver/update_service.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>
#include <regex>

#include "host/devserver/server_signing.h"

namespace kova::devserver {

namespace {

// A missing or non-numeric resVersion counts as 0, below any version the options accept, so such a
// client is offered the package.
int VersionOf(const httplib::Request& request) {
  try {
    return std::stoi(request.get_param_value("resVersion"));
  } catch (const std::exception&) {
    return 0;
  }
}

// The step codes a report body carries, with their names when it gives them, for the log line.
std::string StepsOf(const std::string& body) {
  // Group 1 is the code and group 3 the name; group 2 only makes the name optional. A body with
  // "step":"1","step_name":"boot" and later "step":"2" gives "1 boot, 2".
  static const std::regex step(R"re("step"\s*:\s*"([^"]*)"(\s*,\s*"step_name"\s*:\s*"([^"]*)")?)re");
  std::string steps;
  for (auto it = std::sregex_iterator(body.begin(), body.end(), step); it != std::sregex_iterator(); ++it) {
    steps += (steps.empty() ? "" : ", ") + (*it)[1].str();
    if ((*it)[3].matched) steps += " " + (*it)[3].str();
  }
  return steps.empty() ? "none" : steps;
}

}  // namespace

UpdateService::UpdateService(testing::LocalHttpServer& http, std::string routerSign, std::optional<DiffPackage> package,
                             const Faults& faults, RequestLog& log)
    : http_(http), routerSign_(std::move(routerSign)), package_(std::move(package)), faults_(faults), log_(log) {
  // The handlers capture this, so the HTTP server has to stop before the service is destroyed.
  http_.Get("/client_api/GetAgentConfig.php", [this](const auto& request, auto& response) { AnswerCheck(request, response); });
  http_.Get(R"(/packages/([^/]+))", [this](const auto& request, auto& response) { ServePackage(request, response); });
  http_.Post(R"(/n?log)", [this](const auto& request, auto& response) { TakeReport(request, response); });
  const auto unknown = [this](const httplib::Request& request, httplib::Response& response) {
    response.status = 404;
    log_.Line(fmt::format("{} {} -> 404", request.method, request.path));
  };
  // httplib takes the first registered pattern that matches, so the catch-all routes must come
  // last.
  http_.Get(".*", unknown);
  http_.Post(".*", unknown);
}

std::string UpdateService::PackageUrl() const { return package_ ? http_.Url("/packages/" + package_->name) : ""; }

void UpdateService::AnswerCheck(const httplib::Request& request, httplib::Response& response) {
  // Each request gets its own number, from 1: with failChecks 2, checks 1 and 2 fail and 3 goes on
  // to the signature. Badly signed checks count too.
  const int check = ++checks_;
  const std::string what = fmt::format("GET {} #{} resVersion={}", request.path, check, VersionOf(request));
  if (check <= faults_.failChecks) {
    response.status = 503;
    response.set_content("<html>service unavailable", "text/html");
    return log_.Line(what + " -> 503 garbage (fault switch)");
  }
  if (!SignatureMatches(QueryParams(request.params.begin(), request.params.end()), routerSign_)) {
    response.status = 403;
    response.set_content(R"({"code":"403"})", "application/json");
    return log_.Line(what + " -> 403, the signature does not match");
  }
  nlohmann::ordered_json reply = {{"code", "0"}, {"upf", ""}, {"srcIp", request.remote_addr},
                                  {"resStatic", ""}, {"appResourceUrl", ""}};
  // With package version 2, a client at 2 or 3 has nothing to fetch and one at 1 gets the package.
  // package_ is tested first because the second half dereferences it.
  if (!package_ || VersionOf(request) >= package_->version) {
    response.set_content(reply.dump(), "application/json");
    return log_.Line(what + " signature ok -> nothing to update");
  }
  reply["code"] = "302";
  // The client needs a second address; this service is its own mirror.
  reply["UpdateList"] = nlohmann::ordered_json::array({{{"url", PackageUrl()},
                                                         {"url2", PackageUrl()},
                                                         {"sign", package_->md5},
                                                         {"size", package_->bytes.size()},
                                                         {"version", package_->version}}});
  response.set_content(reply.dump(), "application/json");
  log_.Line(fmt::format("{} signature ok -> diff package {} ({} bytes, version {})", what, package_->name,
                        package_->bytes.size(), package_->version));
}

void UpdateService::ServePackage(const httplib::Request& request, httplib::Response& response) {
  const std::string name = request.matches[1];
  const std::string range = request.has_header("Range") ? request.get_header_value("Range") : "none";
  if (!package_ || name != package_->name) {
    response.status = 404;
    return log_.Line(fmt::format("GET {} -> 404", request.path));
  }
  const std::string& bytes = package_->bytes;
  // A download without a Range header is neither cut nor counted, because && skips the increment.
  if (range != "none" && ++rangedDownloads_ <= faults_.cutDownloads) {
    // Half of the bytes, then the connection closes: the client resumes with a later range.
    const std::size_t half = bytes.size() / 2;
    // The provider runs after this method returns, so `half` is captured by value; `bytes` refers
    // to the member package_, which outlives the call.
    response.set_content_provider(bytes.size(), "application/zip",
                                  [&bytes, half](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                    // The full size is announced but writing stops at `half`: for
                                    // 1001 bytes that is 500, so a call at offset 0 writes at most
                                    // 500. Returning false then makes httplib give up the
                                    // response.
                                    if (offset < half) sink.write(bytes.data() + offset, std::min(length, half - offset));
                                    return false;
                                  });
    return log_.Line(fmt::format("GET {} range {} -> cut after {} of {} bytes (fault switch)", request.path, range,
                                 half, bytes.size()));
  }
  response.set_content(bytes, "application/zip");  // httplib answers a Range with 206 itself
  log_.Line(fmt::format("GET {} range {} -> {} bytes", request.path, range, bytes.size()));
}

void UpdateService::TakeReport(const httplib::Request& request, httplib::Response& response) {
  {
    // Held only for the append, so the regex scan and the logging run outside this lock.
    std::lock_guard guard(lock_);
    reports_.push_back(request.body);
  }
  response.status = 200;
  log_.Line(fmt::format("POST {} {} bytes, steps {}", request.path, request.body.size(), StepsOf(request.body)));
}

std::vector<std::string> UpdateService::Reports() const {
  std::lock_guard guard(lock_);
  return reports_;
}

}  // namespace kova::devserver
