/*
 * Runs a cpp-httplib server on its own thread and logs each routed request before answering it.
 * The canned routes are small handlers that go through Get or Post, where Recorded wraps them: it
 * stores the request under the lock, signals the condition variable, then runs the handler. That
 * same lock and condition variable serve WaitForRequests and the stalls, so shutdown can wake a
 * sleeping handler.
 */
#include "http_server/local_http_server.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <utility>

namespace kova::testing {
namespace {
// Carries a multipart content type from the pre-routing handler to Recorded, which removes it from
// the logged copy.
constexpr const char* kSetAsideContentType = "X-Kova-Test-Content-Type";
}  // namespace

std::string RecordedRequest::Header(const std::string& name) const {
  const auto it = headers.find(name);  // httplib's header map compares without case
  return it == headers.end() ? std::string() : it->second;
}

LocalHttpServer::LocalHttpServer(Tls tls) : LocalHttpServer(tls, "127.0.0.1", 0) {}

LocalHttpServer::LocalHttpServer(Tls tls, std::string host, int port) : host_(std::move(host)) {
  if (tls == Tls::Off) {
    server_ = std::make_unique<httplib::Server>();
  } else {
    certificates_ = std::make_unique<TestCertificates>(tls == Tls::On ? "127.0.0.1" : "wrong.example");
    server_ = std::make_unique<httplib::SSLServer>(certificates_->CertificatePem().c_str(), certificates_->KeyPem().c_str());
  }
  if (!server_->is_valid()) throw std::runtime_error("the test HTTP server could not be set up");
  server_->set_keep_alive_max_count(100);
  // httplib would take a multipart body apart before any handler sees it; tests want its raw
  // bytes, so the content type is set aside here and given back in the request log.
  server_->set_pre_routing_handler([](const httplib::Request& request, httplib::Response&) {
    auto& editable = const_cast<httplib::Request&>(request);  // the server's own, non-const request
    const auto it = editable.headers.find("Content-Type");
    // A prefix test, because the value normally continues with a boundary, as in
    // "multipart/form-data; boundary=x".
    if (it != editable.headers.end() && it->second.rfind("multipart/form-data", 0) == 0) {
      editable.headers.emplace(kSetAsideContentType, it->second);
      editable.headers.erase(it);
    }
    // Unhandled lets the normal routing go on.
    return httplib::Server::HandlerResponse::Unhandled;
  });
  // Binding apart from listening makes the port known, and a failure throwable, before the thread
  // exists.
  if (port == 0) {
    port_ = server_->bind_to_any_port(host_);
  } else {
    port_ = server_->bind_to_port(host_.c_str(), port) ? port : -1;
  }
  if (port_ <= 0) throw std::runtime_error("the HTTP server could not bind to " + host_ + ":" + std::to_string(port));
  // The constructor then waits until the server reports that it is running, so requests can follow
  // at once and the destructor's stop finds a running server.
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  while (!server_->is_running()) std::this_thread::yield();
}

// Stalled handlers must be woken before the join: the listening thread does not finish until its
// workers have, and a worker in a long stall would hold it up.
LocalHttpServer::~LocalHttpServer() {
  {
    std::lock_guard guard(lock_);
    stopping_ = true;
  }
  changed_.notify_all();
  server_->stop();
  thread_.join();
}

std::string LocalHttpServer::Url(const std::string& path) const {
  return std::string(certificates_ ? "https" : "http") + "://" + host_ + ":" + std::to_string(port_) + path;
}

std::string LocalHttpServer::TrustedCertificates() const {
  return certificates_ ? certificates_->AuthorityPem() : std::string();
}

// Logging comes first, so WaitForRequests can return while the handler is still stalling. The lock
// is released before the handler runs because Stall takes it again; holding it would deadlock.
LocalHttpServer::Handler LocalHttpServer::Recorded(Handler handler) {
  return [this, handler = std::move(handler)](const httplib::Request& request, httplib::Response& response) {
    {
      std::lock_guard guard(lock_);
      RecordedRequest recorded{request.method, request.path, request.headers, request.body};
      if (const auto it = recorded.headers.find(kSetAsideContentType); it != recorded.headers.end()) {
        recorded.headers.emplace("Content-Type", it->second);
        recorded.headers.erase(it);
      }
      requests_.push_back(std::move(recorded));
    }
    changed_.notify_all();
    handler(request, response);
  };
}

void LocalHttpServer::Get(const std::string& pattern, Handler handler) { server_->Get(pattern, Recorded(std::move(handler))); }
void LocalHttpServer::Post(const std::string& pattern, Handler handler) { server_->Post(pattern, Recorded(std::move(handler))); }

void LocalHttpServer::Reply(const std::string& path, int status, std::string body, std::string contentType) {
  Get(path, [status, body = std::move(body), contentType = std::move(contentType)](const auto&, auto& response) {
    response.status = status;
    response.set_content(body, contentType);
  });
}

void LocalHttpServer::ReplyToPost(const std::string& path, int status, std::string body, std::string contentType) {
  Post(path, [status, body = std::move(body), contentType = std::move(contentType)](const auto&, auto& response) {
    response.status = status;
    // With an empty body contentType goes unused and just the status is set.
    if (!body.empty()) response.set_content(body, contentType);
  });
}

void LocalHttpServer::ServeBytes(const std::string& path, std::string bytes, std::string contentType) {
  Get(path, [bytes = std::move(bytes), contentType = std::move(contentType)](const auto&, auto& response) {
    response.set_content(bytes, contentType);  // httplib answers Range headers with 206 itself
  });
}

void LocalHttpServer::Redirect(const std::string& path, const std::string& target, int status) {
  Get(path, [target, status](const auto&, auto& response) { response.set_redirect(target, status); });
}

// httplib sends nothing until the handler returns, so a stall inside the handler delays the status
// line and headers as well.
void LocalHttpServer::StallBeforeHeaders(const std::string& path, std::chrono::milliseconds stall, std::string body) {
  Get(path, [this, stall, body = std::move(body)](const auto&, auto& response) {
    Stall(stall);
    response.set_content(body, "application/json");
  });
}

void LocalHttpServer::StallMidBody(const std::string& path, std::string first, std::chrono::milliseconds stall,
                                   std::string rest) {
  Get(path, [this, first = std::move(first), stall, rest = std::move(rest)](const auto&, auto& response) {
    // httplib calls the provider again until the declared length is reached. With 3 bytes in
    // `first` and 5 in `rest`, Content-Length is 8 and the second call comes with offset 3.
    // `first` must not be empty, as a non-zero offset is what selects `rest`. The strings are
    // copied in because the provider runs after the handler has returned.
    response.set_content_provider(first.size() + rest.size(), "application/octet-stream",
                                  [this, first, stall, rest](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                    if (offset == 0) {
                                      sink.write(first.data(), first.size());
                                      // False, when the server stops during the stall, makes
                                      // httplib abandon the reply.
                                      return Stall(stall);
                                    }
                                    sink.write(rest.data(), rest.size());
                                    return true;
                                  });
  });
}

void LocalHttpServer::Chunked(const std::string& path, std::vector<std::string> chunks, std::string contentType) {
  Get(path, [chunks = std::move(chunks), contentType = std::move(contentType)](const auto&, auto& response) {
    response.set_chunked_content_provider(contentType, [chunks](std::size_t, httplib::DataSink& sink) {
      for (const std::string& chunk : chunks) sink.write(chunk.data(), chunk.size());
      // Writes the terminating chunk; without it the client would keep waiting for more.
      sink.done();
      return true;
    });
  });
}

// The wait gives up the lock, so other requests are logged meanwhile. Their signals wake it too,
// but the condition sends it back to sleep for the remaining time.
bool LocalHttpServer::Stall(std::chrono::milliseconds duration) {
  std::unique_lock guard(lock_);
  return !changed_.wait_for(guard, duration, [this] { return stopping_; });
}

// Returns a copy, so the caller can inspect it while new requests are being logged.
std::vector<RecordedRequest> LocalHttpServer::Requests() const {
  std::lock_guard guard(lock_);
  return requests_;
}

std::size_t LocalHttpServer::RequestCount() const {
  std::lock_guard guard(lock_);
  return requests_.size();
}

// Counts from the server's start, not from this call: after two logged requests, pass 3 to wait
// for one more.
bool LocalHttpServer::WaitForRequests(std::size_t count, std::chrono::milliseconds timeout) const {
  std::unique_lock guard(lock_);
  return changed_.wait_for(guard, timeout, [this, count] { return requests_.size() >= count; });
}

}  // namespace kova::testing
