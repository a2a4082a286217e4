/*
 * Runs HTTP exchanges in two ways. A GET is filed under a fresh id in shared state and started;
 * its completion on the HTTP worker claims the entry, parses a good reply there and posts the
 * matching function to the main thread. The POSTs and the upload send on the calling thread and
 * return when the exchange has ended. One mutex guards the GET table, the id counter and the last
 * error text, while the two settings are atomics read as each request is built.
 */
#include "boot/http/web_http.h"

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <optional>

#include "foundation/glog.h"
#include "foundation/lang_util_first.h"
#include "foundation/loop_manager.h"
#include "foundation/system_config.h"
#include "platform/app/wall_clock.h"
#include "platform/core/exception.h"
#include "platform/http.h"
#include "platform/text.h"

#include <fmt/format.h>

namespace kova {
namespace {

using platform::HttpClient;
using platform::HttpError;
using platform::HttpRequest;
using platform::HttpResponse;

// One GET in flight: what its outcome needs on the main thread.
struct WebHttpVO {
  std::string url;
  std::function<void(const platform::Json&)> callback;
  std::function<void()> error;
  std::string timeoutText;  // translated when the GET was issued, on the main thread
};

struct State {
  std::mutex lock;  // _requests and errorMsg
  std::map<std::uint64_t, WebHttpVO> requests;
  std::string errorMsg;
  std::uint64_t nextId = 1;
  // Read without the lock, like timeOut; a change reaches only the requests built after it.
  std::atomic<std::int64_t> maxBodyBytes{HttpRequest::kDefaultMaxBodyBytes};
  std::atomic<std::int32_t> timeOut{WebHttp::TIME_OUT};
};

State& S() {
  static State state;
  return state;
}

// The local static runs the lambda once, even if the first calls come from several threads, and
// each entry point calls this before its request so that the limit is already set.
void EnsureSetUp() {
  static const bool done = [] {
    HttpClient::SetMaxConnectionsPerHost(512);
    return true;
  }();
  (void)done;
}

bool IsWebAddress(const std::string& url) {
  const auto scheme = url.find("://");
  if (scheme == std::string::npos) return false;
  const std::string name = platform::AsciiLower(url.substr(0, scheme));
  if (name != "http" && name != "https") return false;
  const std::size_t host = scheme + 3;
  return host < url.size() && url[host] != '/' && url[host] != '?' && url[host] != '#';
}

void RequireWebAddress(const std::string& url) {
  if (!IsWebAddress(url)) throw platform::ArgumentException("Not an http or https address", "url");
}

// Release builds keep query strings (tokens, signatures) and bodies out of the log.
std::string LoggedUrl(const std::string& url) {
  if (SystemConfig::IsDebug()) return url;
  // With neither character present, find_first_of gives npos and substr keeps the whole address.
  return url.substr(0, url.find_first_of("?#"));
}

std::string LoggedBody(const std::string& body) {
  if (SystemConfig::IsDebug()) return body;
  return "(" + std::to_string(body.size()) + " bytes)";
}

// The failure's stack text, as the log lines show it beside the message.
std::string StackHere() { return platform::IOException("").StackText(); }

HttpRequest MakeRequest(const std::string& url) {
  const std::chrono::milliseconds timeOut(S().timeOut.load());
  HttpRequest request;
  request.url = url;
  request.headerTimeout = timeOut;
  request.readTimeout = timeOut;
  request.totalTimeout = timeOut;
  request.keepAlive = false;
  request.allowHttpsToHttpRedirect = SystemConfig::IsDebug();
  request.maxBodyBytes = S().maxBodyBytes.load();
  return request;
}

HttpRequest MakePost(const std::string& url, const std::string& param, bool isJson) {
  HttpRequest request = MakeRequest(url);
  request.method = "POST";
  request.contentType = isJson ? "application/json; charset=UTF-8" : "application/x-www-form-urlencoded";
  request.body = param;
  return request;
}

// Lookup and removal share one lock, so an entry is handed out at most once; that is what limits a
// GET to a single outcome.
std::optional<WebHttpVO> Claim(std::uint64_t id) {
  std::lock_guard guard(S().lock);
  const auto it = S().requests.find(id);
  if (it == S().requests.end()) return std::nullopt;
  WebHttpVO vo = std::move(it->second);
  S().requests.erase(it);
  return vo;
}

void SetError(std::string text) {
  std::lock_guard guard(S().lock);
  S().errorMsg = std::move(text);
}

void Failed(WebHttpVO vo, const std::string& message, const std::string& stack) {
  // Stored before the function is posted, so the error function finds this text through errorMsg()
  // unless something has overwritten it meanwhile.
  SetError(message);
  LoopManager::RunOnMainThread([vo = std::move(vo), message, stack] {
    GLog::Warning("--->[Http错误]:" + message + stack + "\n url:" + LoggedUrl(vo.url));
    if (vo.error) vo.error();
  });
}

void TimedOut(WebHttpVO vo) {
  SetError(vo.timeoutText);
  LoopManager::RunOnMainThread([vo = std::move(vo)] {
    GLog::Warning("--->[Http超时]:url:" + LoggedUrl(vo.url));
    if (vo.error) vo.error();
  });
}

// HTTP worker: the GET's one outcome. A GET whose entry is gone (after Reset) does nothing.
void Completed(std::uint64_t id, HttpResponse response) {
  std::optional<WebHttpVO> vo = Claim(id);
  if (!vo) return;
  // Tested ahead of the general failure check, so that errorMsg gets the translated text and not
  // the client's own.
  if (response.error == HttpError::Timeout) return TimedOut(std::move(*vo));
  GLog::Info("--->[Http启动]");
  if (!response.Ok()) return Failed(std::move(*vo), response.errorText, StackHere());
  platform::Json value;
  try {
    // Parsing stays on the worker, so a large reply does not hold up the main thread. Text that is
    // not valid JSON counts as a failure and leads to the error function, not the callback.
    value = platform::ParseJson(response.body);
  } catch (const platform::Exception& e) {
    return Failed(std::move(*vo), e.Message(), e.StackText());
  }
  LoopManager::RunOnMainThread([vo = std::move(*vo), value = std::move(value), body = std::move(response.body)] {
    GLog::Info("--->[Http返回]url:" + LoggedUrl(vo.url) + "\n result:\n" + LoggedBody(body));
    if (vo.callback) vo.callback(value);
  });
}

void PostWarning(const std::string& head, const std::string& message, const std::string& url) {
  // The capture is evaluated here, so the stack text is that of the calling thread; only the
  // finished line travels to the main thread.
  LoopManager::RunOnMainThread([line = head + message + StackHere() + "\n url:" + LoggedUrl(url)] { GLog::Warning(line); });
}

// The boundary's time: 100-nanosecond ticks since 0001-01-01 of the local clock.
std::string BoundaryTicks() {
  const std::int64_t localMs = platform::WallClock::Now().LocalMilliseconds();
  // The ticks from 0001-01-01 to 1970-01-01. A millisecond is 10000 ticks, so a clock reading of
  // 1000 ms adds 10000000 to this before the hex formatting.
  constexpr std::int64_t kUnixEpochTicks = 621355968000000000LL;
  return fmt::format("{:x}", static_cast<std::uint64_t>(kUnixEpochTicks + localMs * 10000));
}

}  // namespace

void WebHttp::AsynGet(const std::string& url, std::function<void(const platform::Json&)> action,
                      std::function<void()> error) {
  RequireWebAddress(url);
  EnsureSetUp();
  WebHttpVO vo{url, std::move(action), std::move(error), LangUtilFirst::GetLang("请求超时")};
  std::uint64_t id = 0;
  {
    std::lock_guard guard(S().lock);
    id = S().nextId++;
    S().requests.emplace(id, std::move(vo));
  }
  // The entry is filed before the start, since a completion that finds none is dropped. The lock
  // is already released here because Completed takes it as well.
  HttpClient::Start(MakeRequest(url), [id](HttpResponse response) { Completed(id, std::move(response)); });
}

bool WebHttp::HttpPost(const std::string& url, const std::string& param, bool isJson,
                       std::shared_ptr<platform::HttpCall> call) {
  EnsureSetUp();
  const HttpResponse response = HttpClient::Send(MakePost(url, param, isJson), call);
  if (!response.Ok()) {
    // A post its caller abandoned (the report sender stopping, at teardown) is no failure to warn of.
    if (response.error == HttpError::Aborted && call && call->IsAborted()) return false;
    PostWarning("http post error:", response.errorText, url);
    return false;
  }
  // An exchange that passes Ok() with a status other than 200 gives false without a warning line.
  return response.head.status == 200;
}

std::string WebHttp::HttpPostReturn(const std::string& url, const std::string& param, bool isJson) {
  EnsureSetUp();
  HttpResponse response = HttpClient::Send(MakePost(url, param, isJson));
  if (!response.Ok()) {
    PostWarning("http postreturn error:", response.errorText, url);
    return "";
  }
  return std::move(response.body);
}

std::string WebHttp::Upload_Request(const std::string& address, const std::string& fileNamePath,
                                    const std::string& saveName) {
  RequireWebAddress(address);
  EnsureSetUp();
  const platform::MultipartFileBody body("----------" + BoundaryTicks(), "file", saveName, "application/octet-stream",
                                         fileNamePath);
  HttpRequest request = MakeRequest(address);
  request.totalTimeout = std::chrono::milliseconds(0);  // a large file may take long; stalls still end it
  body.ApplyTo(request);
  const HttpResponse response = HttpClient::Send(std::move(request));
  if (!response.Ok()) {
    GLog::Error(response.errorText, true);
    return "";
  }
  GLog::Info("上传结果：" + response.body.substr(0, response.body.find('\n')));
  return "";
}

std::string WebHttp::errorMsg() {
  std::lock_guard guard(S().lock);
  return S().errorMsg;
}

void WebHttp::SeterrorMsg(std::string value) { SetError(std::move(value)); }

void WebHttp::SetMaxBodyBytes(std::int64_t bytes) { S().maxBodyBytes = bytes; }
void WebHttp::SetTimeOutForTests(std::int32_t milliseconds) { S().timeOut = milliseconds; }

void WebHttp::Reset() {
  std::lock_guard guard(S().lock);
  // nextId is left alone on purpose: if it restarted, a GET still running from before could
  // complete with an id given to a newer one and claim that entry.
  S().requests.clear();
  S().errorMsg.clear();
  S().maxBodyBytes = HttpRequest::kDefaultMaxBodyBytes;
  S().timeOut = TIME_OUT;
}

}  // namespace kova
