// HttpClient: starts requests. Start() runs one on the HTTP worker thread and calls `onDone`
// there, exactly once, with its outcome; Send() runs one on the calling thread and returns it.
// Both end on their time-outs and on HttpCall::Abort. Settings apply to requests started after.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/http/http_call.h"
#include "platform/http/http_request.h"
#include "platform/http/http_response.h"

namespace kova::platform {

class HttpClient {
 public:
  using Completion = std::function<void(HttpResponse)>;

  // Any thread; returns at once. `onDone` runs on the HTTP worker (never inside Start).
  static std::shared_ptr<HttpCall> Start(HttpRequest request, Completion onDone);
  // Blocks the calling thread until the request ends. `call`, when given, aborts it from
  // another thread.
  static HttpResponse Send(HttpRequest request, std::shared_ptr<HttpCall> call = nullptr);

  // The most simultaneous connections to one server on the HTTP worker (default 512).
  static void SetMaxConnectionsPerHost(long count);
  // A PEM file of certificate authorities trusted instead of the system's (a host that ships
  // its own, or a test's throw-away authority); "" goes back to the system's. Validation
  // itself stays on.
  static void SetTrustedCertificates(std::string pemPath);

  // Ends every asynchronous request in flight with Aborted and stops the worker; the next
  // Start makes a new one. Not from an HTTP completion.
  static void Shutdown();
};

}  // namespace kova::platform
