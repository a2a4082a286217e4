// WebHttp: the client's small HTTP utility for JSON services: an asynchronous GET whose JSON
// reply (or failure) comes back on the main thread, two synchronous POSTs and a multipart upload
// of one file, which block their caller. Every GET ends in exactly one of its two functions,
// called on the main thread; a completion after the GET's time-out is dropped.
// Logging: full addresses and reply bodies only in debug builds (SystemConfig::IsDebug); release
// builds log the address without its query and the body's length. Redirects from https to http
// are followed only in debug builds.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/http/http_call.h"
#include "platform/json.h"

namespace kova {

class WebHttp {
 public:
  static constexpr std::int32_t TIME_OUT = 300000;  // milliseconds, every GET and POST

  // Starts a GET on the HTTP worker and returns at once. `action` gets the parsed reply, or
  // `error` runs after a failure (errorMsg holds its message) or the time-out (errorMsg holds the
  // translated "请求超时"); either may be empty. ArgumentException, before anything starts, for
  // an address that is not an http(s) URL with a host.
  static void AsynGet(const std::string& url, std::function<void(const platform::Json&)> action,
                      std::function<void()> error);
  // POSTs `param` (UTF-8) as JSON or as a form; true only for status 200. A failure posts the
  // Warning line "http post error:..." to the main thread and gives false. `call`, when given,
  // lets another thread abort the post (the report sender's Stop): false, without the warning.
  static bool HttpPost(const std::string& url, const std::string& param, bool isJson,
                       std::shared_ptr<platform::HttpCall> call = nullptr);
  // The same POST, giving the reply body as text; "" after a failure (a status of 400 or more
  // among them), with the Warning line "http postreturn error:...".
  static std::string HttpPostReturn(const std::string& url, const std::string& param, bool isJson);
  // Streams the file as the multipart field "file" named `saveName` (quoted and escaped) and logs
  // the reply's first line at Info ("上传结果："); a failed exchange is logged at Error. Always "".
  // IOException for a file that cannot be opened, ArgumentException for a bad address: both
  // before any request.
  static std::string Upload_Request(const std::string& address, const std::string& fileNamePath,
                                    const std::string& saveName);

  // The last GET failure's text; the scripts may overwrite it. Any thread.
  static std::string errorMsg();
  static void SeterrorMsg(std::string value);

  // The largest reply body a GET or HttpPostReturn keeps in memory (default 64 MiB); larger
  // replies fail.
  static void SetMaxBodyBytes(std::int64_t bytes);
  // The time-out of GETs and POSTs in milliseconds (TIME_OUT unless a test shortens it).
  static void SetTimeOutForTests(std::int32_t milliseconds);
  // errorMsg "", no GET in flight (their outcomes are dropped), default settings (tests).
  static void Reset();
};

}  // namespace kova
