// One HTTP request as the caller describes it. Plain data: build it, hand it to HttpClient.
// Time-outs count from the start (or the last byte sent) to the final reply's headers, then
// between two reads of the body, and over the whole exchange; a zero time-out waits for ever. Redirects are followed, but a redirect from https
// to http only when `allowHttpsToHttpRedirect` is set (debug builds of the client).
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kova::platform {

struct HttpReplyHead {
  long status = 0;
  std::int64_t contentLength = -1;  // -1 when the reply does not say
  std::vector<std::pair<std::string, std::string>> headers;  // the final reply's, in order
};

// A byte range "from-to" (both inclusive); `to` -1 reads to the end.
struct HttpRange {
  std::int64_t from = 0;
  std::int64_t to = -1;
};

struct HttpRequest {
  static constexpr std::int64_t kDefaultMaxBodyBytes = 64LL * 1024 * 1024;

  std::string method = "GET";
  std::string url;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string contentType;  // sent as Content-Type when not empty

  // The request body: `body` as it is, or, when `bodySource` is set, streamed from it with
  // `bodyLength` declared up front. The source fills up to `size` bytes and returns how many it
  // wrote (0 at the end); it may throw, which fails the request. It runs on the request's thread.
  std::string body;
  std::function<std::size_t(char* buffer, std::size_t size)> bodySource;
  std::int64_t bodyLength = 0;

  std::optional<HttpRange> range;
  std::chrono::milliseconds headerTimeout{300000};
  std::chrono::milliseconds readTimeout{300000};
  std::chrono::milliseconds totalTimeout{0};
  // false: "Connection: close" and a connection of its own, closed after the reply.
  bool keepAlive = false;
  bool followRedirects = true;
  bool allowHttpsToHttpRedirect = false;

  // The final reply's head, once, before any body byte; false aborts the request.
  std::function<bool(const HttpReplyHead&)> onHead;
  // Body bytes as they arrive; false aborts. When set, the body is not kept in the response.
  std::function<bool(std::string_view chunk)> onBody;
  // A kept body larger than this fails the request (TooLarge) instead of growing.
  std::int64_t maxBodyBytes = kDefaultMaxBodyBytes;
};

}  // namespace kova::platform
