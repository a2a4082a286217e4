/*
 * Resolves a URL to a local file, a web address or an error text, then reads it. Read resolves on
 * the calling thread, hands files and web addresses to one worker thread, and posts the outcome to
 * the main-thread queue, where the request is filled in and the callback runs. ReadNow does the
 * same work at once on the caller's thread. Reset raises a generation number, so results of
 * earlier requests are dropped when they arrive.
 */
#include "platform/app/url_reader.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <variant>

#include "platform/app/application.h"
#include "platform/core/exception.h"
#include "platform/text.h"
#include "platform/core/main_thread_queue.h"
#include "platform/files.h"
#include "platform/http/http_client.h"

namespace kova::platform {
namespace {

namespace fs = std::filesystem;

// An http(s) address, read through the platform's HTTP client.
struct WebAddress {
  std::string url;
};

// A URL resolved to the file it names, a web address, or the error its request ends with.
using Resolved = std::variant<fs::path, std::string, WebAddress>;

Resolved ResolvePackageUrl(const std::string& url) {
  const std::string package = Application::PackageUrl();
  const std::string_view scheme = "jar:file://";
  if (!StartsWithNoCase(url, scheme) ||
      std::string_view(url).substr(scheme.size()).rfind(std::string_view(package).substr(scheme.size()), 0) != 0) {
    return "not the package URL of this application: " + url;
  }
  std::string_view rest = std::string_view(url).substr(package.size());
  // The match must end at a path boundary: with a package URL ending in "/data", a URL that goes
  // on as "/data2/x" is refused.
  if (!rest.empty() && rest.front() != '/') return "not the package URL of this application: " + url;
  const std::string shipped = Application::ShippedFolderPath();
  if (shipped.empty()) return "no shipped data folder is set for " + url;
  // A path inside the package never leaves it: "../" steps that would are refused.
  fs::path inside = fs::path(std::string(rest)).relative_path().lexically_normal();
  // After normalising, a climb out can only stand at the front: "a/../../b" becomes "../b" and is
  // refused, while "a/../b" becomes "b".
  if (!inside.empty() && *inside.begin() == "..") return "the path leaves the shipped data: " + url;
  return fs::path(shipped) / inside;
}

Resolved Resolve(const std::string& url) {
  if (url.empty()) return std::string("empty URL");
  if (StartsWithNoCase(url, "jar:")) return ResolvePackageUrl(url);
  if (StartsWithNoCase(url, "file://")) {
    std::string_view path = std::string_view(url).substr(7);
    if (StartsWithNoCase(path, "localhost/")) path.remove_prefix(9);
    if (path.empty() || path.front() != '/') return "not a local file URL: " + url;
    return fs::path(std::string(path));
  }
  if (StartsWithNoCase(url, "http://") || StartsWithNoCase(url, "https://")) return WebAddress{url};
  if (std::size_t colon = url.find("://"); colon != std::string::npos) {
    return "URL scheme not supported: " + url.substr(0, colon);
  }
  return fs::path(url);
}

UrlResult ReadResolved(const Resolved& resolved) {
  UrlResult result;
  if (const std::string* error = std::get_if<std::string>(&resolved)) {
    result.error = *error;
    return result;
  }
  if (const WebAddress* web = std::get_if<WebAddress>(&resolved)) {
    HttpRequest request;
    request.url = web->url;
    HttpResponse response = HttpClient::Send(std::move(request));
    if (response.Ok()) result.bytes.assign(response.body.begin(), response.body.end());
    else result.error = response.errorText;
    return result;
  }
  // A failed read becomes error text here; on the worker thread, an exception that escaped the job
  // would end the process.
  try {
    std::string bytes = ReadWholeFile(std::get<fs::path>(resolved).string());
    result.bytes.assign(bytes.begin(), bytes.end());
  } catch (const Exception& e) {
    result.error = e.Message();
  }
  return result;
}

// Requests of an older generation were started before the last Reset: their outcomes are dropped.
std::atomic<std::uint64_t> gGeneration{0};

// The reader's one worker thread, started with the first request. It is made after the
// main-thread queue, so it is joined (at exit) before that queue goes away.
class Worker {
 public:
  Worker() {
    MainThreadQueue::Pending();
    thread_ = std::thread([this] { Run(); });
  }
  ~Worker() {
    {
      std::lock_guard guard(lock_);
      // Set under the lock so that the worker cannot miss it between testing the condition and
      // going to sleep.
      stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }

  void Submit(std::function<void()> job) {
    {
      std::lock_guard guard(lock_);
      jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
  }

  void DropQueued() {
    // Declared before the guard, so the lock is released first and the dropped jobs are destroyed
    // outside it.
    std::deque<std::function<void()>> dropped;
    std::lock_guard guard(lock_);
    dropped.swap(jobs_);
  }

 private:
  void Run() {
    for (;;) {
      std::function<void()> job;
      {
        std::unique_lock guard(lock_);
        wake_.wait(guard, [this] { return stop_ || !jobs_.empty(); });
        // Stopping wins over queued jobs: those still waiting are discarded.
        if (stop_) return;
        job = std::move(jobs_.front());
        jobs_.pop_front();
      }
      // Runs outside the lock, so Submit and DropQueued need not wait for a slow read.
      job();
    }
  }

  std::mutex lock_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  bool stop_ = false;
  std::thread thread_;
};

Worker& worker() {
  static Worker instance;
  return instance;
}

}  // namespace

std::shared_ptr<const UrlRequest> UrlReader::Read(const std::string& url, Callback onDone) {
  auto request = std::make_shared<UrlRequest>(url);
  const std::uint64_t generation = gGeneration.load();
  // Runs on the main thread: the one place a request's state changes.
  auto complete = [request, onDone = std::move(onDone), generation](UrlResult result) mutable {
    // The outer call takes the result on whichever thread produced it; the inner function carries
    // it to the main thread. onDone is moved along, so complete is good for one call.
    return [request, onDone = std::move(onDone), generation, result = std::move(result)]() mutable {
      // A request from before a Reset stays not done, and its callback never runs.
      if (generation != gGeneration.load()) return;
      request->result_ = std::move(result);
      request->done_ = true;
      if (onDone) onDone(request->result_);
    };
  };
  Resolved resolved = Resolve(url);
  if (std::holds_alternative<std::string>(resolved)) {
    // Errors known at once still go through the queue, so they reach the caller the same way as
    // the outcome of a read.
    MainThreadQueue::Post(complete(ReadResolved(resolved)));
  } else {
    worker().Submit([resolved = std::move(resolved), complete = std::move(complete)]() mutable {
      MainThreadQueue::Post(complete(ReadResolved(resolved)));
    });
  }
  return request;
}

UrlResult UrlReader::ReadNow(const std::string& url) { return ReadResolved(Resolve(url)); }

std::optional<fs::path> UrlReader::LocalPath(const std::string& url) {
  Resolved resolved = Resolve(url);
  if (const fs::path* path = std::get_if<fs::path>(&resolved)) return *path;
  return std::nullopt;
}

void UrlReader::Reset() {
  ++gGeneration;
  worker().DropQueued();
}

}  // namespace kova::platform
