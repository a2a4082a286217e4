// LocalHttpServer: a real HTTP (or HTTPS) server on 127.0.0.1 and an ephemeral port, for
// tests of anything that talks HTTP. Routes are set per test; every routed request is logged;
// canned routes give status codes, byte ranges, stalls before the headers and mid-body,
// chunked replies and redirects. Handlers run on the server's threads; stalls end early when
// the server stops, so a test never hangs on its own server. Set routes before traffic starts.
#pragma once

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "http_server/test_certificates.h"

namespace kova::testing {

struct RecordedRequest {
  std::string method;
  std::string path;
  httplib::Headers headers;
  std::string body;

  // The first value of a header, "" when absent (names compare without case).
  std::string Header(const std::string& name) const;
};

class LocalHttpServer {
 public:
  enum class Tls {
    Off,        // plain http
    On,         // https with a certificate for 127.0.0.1 from the test authority
    WrongHost,  // https with a certificate from the test authority for another host name
  };
  using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

  explicit LocalHttpServer(Tls tls = Tls::Off);
  // On `host` (an IPv4 address) and `port` (0: an ephemeral one); throws when it cannot bind.
  LocalHttpServer(Tls tls, std::string host, int port);
  ~LocalHttpServer();
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  int Port() const { return port_; }
  const std::string& Host() const { return host_; }
  // "http://<host>:<port>" or "https://..." followed by `path`.
  std::string Url(const std::string& path) const;
  // The PEM file of the authority that signed this server's certificate ("" without TLS).
  std::string TrustedCertificates() const;

  // Routes: `pattern` is a path or a regular expression over the path.
  void Get(const std::string& pattern, Handler handler);
  void Post(const std::string& pattern, Handler handler);

  // Canned routes, for GET (and POST where the name says).
  void Reply(const std::string& path, int status, std::string body, std::string contentType = "application/json");
  void ReplyToPost(const std::string& path, int status, std::string body = {}, std::string contentType = "text/plain");
  // The bytes with Content-Length, honouring Range headers (206 with the part asked for).
  void ServeBytes(const std::string& path, std::string bytes, std::string contentType = "application/octet-stream");
  void Redirect(const std::string& path, const std::string& target, int status = 302);
  // Waits `stall` before it sends any header, then replies 200 with the body.
  void StallBeforeHeaders(const std::string& path, std::chrono::milliseconds stall, std::string body);
  // Sends the headers (Content-Length of both parts) and `first`, waits `stall`, then sends `rest`.
  void StallMidBody(const std::string& path, std::string first, std::chrono::milliseconds stall, std::string rest);
  // A chunked reply (no Content-Length), one chunk per element.
  void Chunked(const std::string& path, std::vector<std::string> chunks, std::string contentType = "text/plain");

  // Sleeps up to `duration` inside a handler; false when the server stopped first.
  bool Stall(std::chrono::milliseconds duration);

  std::vector<RecordedRequest> Requests() const;
  std::size_t RequestCount() const;
  // Waits until at least `count` routed requests have been logged.
  bool WaitForRequests(std::size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;

 private:
  Handler Recorded(Handler handler);

  std::unique_ptr<TestCertificates> certificates_;
  std::unique_ptr<httplib::Server> server_;
  std::string host_;
  int port_ = 0;
  std::thread thread_;

  mutable std::mutex lock_;
  mutable std::condition_variable changed_;
  std::vector<RecordedRequest> requests_;
  bool stopping_ = false;
};

}  // namespace kova::testing
