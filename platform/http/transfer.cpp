/*
 * Carries one HTTP request through a libcurl easy handle and turns the result into an
 * HttpResponse. The constructor checks the address and sets the options; libcurl then calls
 * OnHeader, OnRead and OnWrite with this object as their user pointer. These gather the reply in
 * response_ and note the first failure in failure_. Between libcurl's steps the driving thread
 * asks Overdue and UntilDeadline, which measure from started_ and lastActivity_. Finish comes
 * once, at the end, and prefers failure_ to libcurl's code, which says less about why a callback
 * stopped.
 */
#include "platform/http/transfer.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <exception>

#include <fmt/format.h>

#include "platform/core/exception.h"
#include "platform/text.h"

namespace kova::platform::http {
namespace {

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  // Header lines arrive with their CR LF, so line ends are cut here at the back but not at the
  // front.
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n')) {
    text.remove_suffix(1);
  }
  return text;
}

// 304 is not listed, so OnHeader counts its header block as a final reply's.
bool IsRedirectStatus(long status) { return status == 301 || status == 302 || status == 303 || status == 307 || status == 308; }

HttpError ErrorOf(CURLcode code) {
  switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      return HttpError::Resolve;
    case CURLE_COULDNT_CONNECT:
      return HttpError::Connect;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
      return HttpError::Certificate;
    case CURLE_OPERATION_TIMEDOUT:
      return HttpError::Timeout;
    case CURLE_TOO_MANY_REDIRECTS:
    case CURLE_UNSUPPORTED_PROTOCOL:  // the address was checked: this is a redirect's scheme
      return HttpError::Redirect;
    case CURLE_URL_MALFORMAT:
      return HttpError::BadUrl;
    // OnRead's CURL_READFUNC_ABORT also ends in this code, but Finish returns the recorded
    // failure_ before asking here.
    case CURLE_ABORTED_BY_CALLBACK:
      return HttpError::Aborted;
    default:
      return HttpError::Transport;
  }
}

const char* Describe(HttpError error) {
  switch (error) {
    case HttpError::Resolve: return "could not resolve the host name";
    case HttpError::Connect: return "could not connect";
    case HttpError::Certificate: return "the server certificate failed validation";
    case HttpError::Timeout: return "timed out";
    case HttpError::Redirect: return "redirect refused";
    case HttpError::BadUrl: return "bad address";
    case HttpError::Aborted: return "aborted";
    default: return "transfer failed";
  }
}

// Hosts reached without a proxy: the environment's "no_proxy" list plus this machine's loopback,
// which a proxy elsewhere can never reach (a local service or test server behind "https_proxy"
// would otherwise be asked of the proxy).
const std::string& NoProxyHosts() {
  // Built on the first call and kept, so later changes to the environment are not seen.
  static const std::string hosts = [] {
    const char* fromEnv = std::getenv("no_proxy");
    // The lower-case name wins; when it is set but empty it counts as unset.
    if (fromEnv == nullptr || *fromEnv == '\0') fromEnv = std::getenv("NO_PROXY");
    std::string list = fromEnv != nullptr ? fromEnv : "";
    // libcurl takes "*" as "no proxy for any host" when it is the whole list, so nothing may be
    // appended.
    if (list == "*") return list;
    if (!list.empty()) list += ',';
    return list + "localhost,127.0.0.1,::1";
  }();
  return hosts;
}

}  // namespace

// A request that cannot start does not throw: its outcome is kept in refused_. After a bad address
// easy_ stays null, so Refused() must be checked before Easy() is used.
Transfer::Transfer(HttpRequest request, std::shared_ptr<HttpCall> call, const std::string& trustedCertificates)
    : request_(std::move(request)), call_(call ? std::move(call) : std::make_shared<HttpCall>()) {
  // Both clocks start at construction, so time spent before the handle joins a multi handle counts
  // towards the limits.
  started_ = lastActivity_ = Clock::now();
  if (!StartsWithNoCase(request_.url, "http://") && !StartsWithNoCase(request_.url, "https://")) {
    refused_ = End(HttpError::BadUrl, "not an http or https address");
    return;
  }
  easy_ = curl_easy_init();
  if (easy_ == nullptr) {
    refused_ = End(HttpError::Transport, "libcurl could not make a request");
    return;
  }
  Configure(trustedCertificates);
}

Transfer::~Transfer() {
  // The handle goes before the header list it points to. Freeing a null list does nothing, which
  // covers refused requests.
  if (easy_ != nullptr) curl_easy_cleanup(easy_);
  curl_slist_free_all(headerList_);
}

// Gives libcurl several pointers into this object (user data, error buffer, body), so the Transfer
// must stay at one address while the handle lives.
void Transfer::Configure(const std::string& trustedCertificates) {
  CURL* e = easy_;
  curl_easy_setopt(e, CURLOPT_URL, request_.url.c_str());
  // TransferSet::Pump reads this pointer back to find the Transfer of a finished handle.
  curl_easy_setopt(e, CURLOPT_PRIVATE, this);
  // Keeps libcurl from using signals for its time-outs, which does not work in a program with
  // several threads.
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, errorBuffer_);
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_NOPROXY, NoProxyHosts().c_str());
  // Validation is always on: the trust chain and the host name.
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!trustedCertificates.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, trustedCertificates.c_str());
  if (request_.followRedirects) {
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 10L);
    // A request begun on https may be redirected to https alone unless the request allows
    // otherwise; one begun on http may go to either. A refused scheme comes back through ErrorOf
    // as Redirect.
    const bool secure = StartsWithNoCase(request_.url, "https://");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR,
                     secure && !request_.allowHttpsToHttpRedirect ? "https" : "http,https");
  }
  // The header limit also bounds connecting; zero leaves libcurl's own connect limit in force.
  if (request_.headerTimeout.count() > 0) {
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request_.headerTimeout.count()));
  }
  if (!request_.keepAlive) {
    // Neither leaves the connection for later requests nor takes one left by an earlier request.
    curl_easy_setopt(e, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(e, CURLOPT_FRESH_CONNECT, 1L);
    headerList_ = curl_slist_append(headerList_, "Connection: close");
  }
  headerList_ = curl_slist_append(headerList_, "Expect:");  // no 100-continue round trip
  if (!request_.contentType.empty()) {
    // The append copies the string, so a temporary will do here.
    headerList_ = curl_slist_append(headerList_, ("Content-Type: " + request_.contentType).c_str());
  }
  for (const auto& [name, value] : request_.headers) {
    headerList_ = curl_slist_append(headerList_, (name + ": " + value).c_str());
  }
  // libcurl keeps the pointer and does not copy the list, so headerList_ is freed only in the
  // destructor.
  curl_easy_setopt(e, CURLOPT_HTTPHEADER, headerList_);
  if (request_.range) {
    // A negative `to` means up to the end: from 100 gives "100-", while 0 and 499 give "0-499",
    // both ends included.
    const std::string range = request_.range->to < 0 ? fmt::format("{}-", request_.range->from)
                                                     : fmt::format("{}-{}", request_.range->from, request_.range->to);
    curl_easy_setopt(e, CURLOPT_RANGE, range.c_str());  // copied by libcurl
  }

  // A POST with nothing to send still counts as having a body, of length 0.
  const bool hasBody = request_.bodySource || !request_.body.empty() || request_.method == "POST";
  // A body source wins over request_.body when both are set.
  if (request_.bodySource) {
    curl_easy_setopt(e, CURLOPT_POST, 1L);
    curl_easy_setopt(e, CURLOPT_READFUNCTION, &Transfer::OnRead);
    curl_easy_setopt(e, CURLOPT_READDATA, this);
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request_.bodyLength));
  } else if (hasBody) {
    curl_easy_setopt(e, CURLOPT_POST, 1L);
    // libcurl keeps this pointer, so request_.body must not change during the transfer. The size
    // is given apart, so zero bytes in the body do not cut it short.
    curl_easy_setopt(e, CURLOPT_POSTFIELDS, request_.body.data());
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request_.body.size()));
  }
  // A PUT with a body is sent through the POST options above with the method word replaced.
  if (request_.method != "GET" && request_.method != "POST") {
    curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, request_.method.c_str());
  } else if (!hasBody) {
    curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
  }
  curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
  curl_easy_setopt(e, CURLOPT_HEADERDATA, this);
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::OnWrite);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, this);
}

// Called for one header line at a time, for interim and redirect replies too. Any return other
// than the line's size would make libcurl end the transfer, so lines that cannot be parsed are
// skipped and still counted.
std::size_t Transfer::OnHeader(char* data, std::size_t size, std::size_t count, void* self) {
  auto& t = *static_cast<Transfer*>(self);
  const std::string_view line(data, size * count);
  if (line.rfind("HTTP/", 0) == 0) {
    // A new reply: a redirect's or an interim one's headers are forgotten.
    const std::size_t space = line.find(' ');
    // "HTTP/1.1 302 Found" and "HTTP/2 302" both give 302. The digits are copied because strtol
    // needs a terminator, which `data` lacks.
    t.currentStatus_ = space == std::string_view::npos ? 0 : std::strtol(std::string(line.substr(space + 1, 3)).c_str(), nullptr, 10);
    t.currentHasLocation_ = false;
    t.response_.head = HttpReplyHead{};
    t.response_.head.status = t.currentStatus_;
    return line.size();
  }
  const std::string_view trimmed = Trim(line);
  if (trimmed.empty()) {
    // A blank line ends a header block. After a 1xx, or a 302 with Location that will be followed,
    // more headers are due, so the header limit stays in force; a 302 without Location is taken as
    // the final reply.
    const bool interim = t.currentStatus_ >= 100 && t.currentStatus_ < 200;
    const bool followed = t.request_.followRedirects && IsRedirectStatus(t.currentStatus_) && t.currentHasLocation_;
    if (!interim && !followed) {
      t.headersComplete_ = true;
      // The read limit is measured from here until body bytes arrive.
      t.lastActivity_ = Clock::now();
    }
    return line.size();
  }
  const std::size_t colon = trimmed.find(':');
  if (colon == std::string_view::npos) return line.size();
  std::string name(Trim(trimmed.substr(0, colon)));
  std::string value(Trim(trimmed.substr(colon + 1)));
  if (AsciiLower(name) == "location") t.currentHasLocation_ = true;
  if (AsciiLower(name) == "content-length") {
    char* end = nullptr;
    const long long length = std::strtoll(value.c_str(), &end, 10);
    // The whole value must be a number: "12abc", "-1" or an empty value leaves contentLength as it
    // was.
    if (end != value.c_str() && *end == '\0' && length >= 0) t.response_.head.contentLength = length;
  }
  // Repeated headers stay separate entries, in the order they arrived.
  t.response_.head.headers.emplace_back(std::move(name), std::move(value));
  return line.size();
}

// Called from the first body bytes, or from Finish when there were none, so onHead runs at most
// once. False means failure_ is set. A later call returns true even after a refusal, which is why
// Finish looks at failure_ first.
bool Transfer::DeliverHead() {
  if (headDelivered_) return true;
  headDelivered_ = true;
  headersComplete_ = true;
  if (!request_.onHead) return true;
  // An exception must not pass through libcurl's C code, so it becomes a failure here, as in the
  // other callbacks.
  try {
    if (request_.onHead(response_.head)) return true;
    Fail(HttpError::Aborted, "aborted by the reply head's reader");
  } catch (...) {
    Fail(HttpError::Aborted, "the reply head's reader failed: " + DescribeCurrentException());
  }
  return false;
}

// Returning less than was given makes libcurl end the transfer with a write error; Finish then
// reports the reason kept by Fail.
std::size_t Transfer::OnWrite(char* data, std::size_t size, std::size_t count, void* self) {
  auto& t = *static_cast<Transfer*>(self);
  const std::size_t bytes = size * count;
  t.lastActivity_ = Clock::now();
  if (!t.DeliverHead()) return 0;
  // With a body reader nothing is stored in response_.body, and maxBodyBytes is not applied.
  if (t.request_.onBody) {
    try {
      if (t.request_.onBody(std::string_view(data, bytes))) return bytes;
      t.Fail(HttpError::Aborted, "aborted by the body's reader");
    } catch (...) {
      t.Fail(HttpError::Aborted, "the body's reader failed: " + DescribeCurrentException());
    }
    return 0;
  }
  // Checked before appending: with a limit of 100 and 90 bytes held, 10 more are taken and 11 are
  // refused.
  if (static_cast<std::int64_t>(t.response_.body.size() + bytes) > t.request_.maxBodyBytes) {
    t.Fail(HttpError::TooLarge, fmt::format("the reply body is larger than {} bytes", t.request_.maxBodyBytes));
    return 0;
  }
  t.response_.body.append(data, bytes);
  return bytes;
}

std::size_t Transfer::OnRead(char* buffer, std::size_t size, std::size_t count, void* self) {
  auto& t = *static_cast<Transfer*>(self);
  // Each request for body data restarts the idle time, so a long upload that keeps moving does not
  // run into the header limit.
  t.lastActivity_ = Clock::now();
  try {
    return t.request_.bodySource(buffer, size * count);
  } catch (...) {
    t.Fail(HttpError::Transport, "the request body could not be read: " + DescribeCurrentException());
    return CURL_READFUNC_ABORT;
  }
}

// The first failure is kept, because later ones may just follow from it.
void Transfer::Fail(HttpError error, std::string text) {
  if (!failure_) failure_ = End(error, std::move(text));
}

std::optional<HttpResponse> Transfer::Overdue(Clock::time_point now) {
  // An abort is reported ahead of a deadline passed at the same moment.
  if (call_->IsAborted()) return End(HttpError::Aborted, "the request was aborted");
  const auto idle = std::chrono::duration_cast<std::chrono::milliseconds>(now - lastActivity_);
  if (request_.totalTimeout.count() > 0 && now - started_ >= request_.totalTimeout) {
    return End(HttpError::Timeout, fmt::format("timed out: no whole reply within {} ms", request_.totalTimeout.count()));
  }
  if (!headersComplete_ && request_.headerTimeout.count() > 0 && idle >= request_.headerTimeout) {
    return End(HttpError::Timeout, fmt::format("timed out: no reply headers within {} ms", request_.headerTimeout.count()));
  }
  if (headersComplete_ && request_.readTimeout.count() > 0 && idle >= request_.readTimeout) {
    return End(HttpError::Timeout, fmt::format("timed out: the reply body stalled for {} ms", request_.readTimeout.count()));
  }
  return std::nullopt;
}

// `cap` must not be negative, since it is the upper bound of the clamp.
std::chrono::milliseconds Transfer::UntilDeadline(Clock::time_point now, std::chrono::milliseconds cap) const {
  using std::chrono::milliseconds;
  milliseconds wait = cap;
  const milliseconds limit = headersComplete_ ? request_.readTimeout : request_.headerTimeout;
  if (limit.count() > 0) wait = std::min(wait, limit - std::chrono::duration_cast<milliseconds>(now - lastActivity_));
  if (request_.totalTimeout.count() > 0) {
    wait = std::min(wait, request_.totalTimeout - std::chrono::duration_cast<milliseconds>(now - started_));
  }
  // The casts drop part of a millisecond, so one is added to wake after the deadline and not just
  // before it. With a limit of 30000 ms, 29990 idle and a cap of 100, the wait is 11 ms; an
  // overdue transfer gives 0.
  return std::clamp(wait + milliseconds(1), milliseconds(0), cap);
}

HttpResponse Transfer::Finish(CURLcode code) {
  // Moves the outcome out, as the success path does with response_, so a second call would find
  // little left.
  if (failure_) return std::move(*failure_);
  char* effective = nullptr;
  if (curl_easy_getinfo(easy_, CURLINFO_EFFECTIVE_URL, &effective) == CURLE_OK && effective != nullptr) {
    response_.effectiveUrl = effective;
  }
  if (code != CURLE_OK) {
    const HttpError error = ErrorOf(code);
    // The error buffer has the more specific text, but libcurl may leave it empty.
    const char* detail = errorBuffer_[0] != '\0' ? errorBuffer_ : curl_easy_strerror(code);
    return End(error, fmt::format("{}: {}", Describe(error), detail));
  }
  // failure_ was empty above, so a false result means DeliverHead has just filled it.
  if (!DeliverHead()) return std::move(*failure_);  // a reply without a body
  long status = 0;
  curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
  response_.head.status = status;
  // The error is added to a complete reply, so the caller still gets the headers and any stored
  // body.
  if (status >= 400) {
    response_.error = HttpError::Status;
    response_.errorText = fmt::format("the server answered HTTP status {}", status);
  }
  return std::move(response_);
}

// Copies response_, so a failed request still returns whatever head and body had arrived. It does
// not touch easy_, so the constructor can use it for refusals.
HttpResponse Transfer::End(HttpError error, std::string text) {
  HttpResponse response = response_;
  response.error = error;
  response.errorText = std::move(text);
  if (response.effectiveUrl.empty()) response.effectiveUrl = request_.url;
  return response;
}

}  // namespace kova::platform::http
