// The one outcome of an HTTP request: the reply (status, head, kept body) or the failure that
// ended it, told apart by kind. A status of 400 or more is a failure (Status) that still
// carries the reply. Plain data, any thread.
#pragma once

#include <string>

#include "platform/http/http_request.h"

namespace kova::platform {

enum class HttpError {
  None,
  Status,       // the server answered 400 or more
  BadUrl,       // the address cannot be used (no http or https URL)
  Resolve,      // the host name did not resolve
  Connect,      // no connection (refused, unreachable)
  Certificate,  // the server's certificate or host name failed validation
  Timeout,      // no reply headers in time, or the body stalled between reads
  Aborted,      // HttpCall::Abort, a head or body callback said stop, or the client shut down
  TooLarge,     // the kept body passed HttpRequest::maxBodyBytes
  Redirect,     // too many redirects, or one to a scheme the request does not allow
  Transport,    // any other failure of the exchange (the peer closed, a broken reply, ...)
};

// "Status", "Resolve", ... for log lines and tests.
const char* HttpErrorName(HttpError error);

struct HttpResponse {
  HttpError error = HttpError::None;
  std::string errorText;  // "" on success; never quotes the request body
  HttpReplyHead head;     // status 0 when no reply came
  std::string body;       // empty when HttpRequest::onBody took the bytes
  std::string effectiveUrl;

  bool Ok() const { return error == HttpError::None; }
};

}  // namespace kova::platform
