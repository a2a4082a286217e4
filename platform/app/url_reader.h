// The URL reader: the bytes behind a plain path, a "file://" URL, the package URL
// ("jar:file://" + application data path + "!/assets" + "/" + a path inside the shipped data)
// or an http(s) address (a GET through platform/http.h; a status of 400 or more is an error).
// Read() is asynchronous: the file is read on the reader's worker thread and the outcome (the
// bytes, or an error text) completes on the main thread through MainThreadQueue, never inside
// Read() itself. Every request ends in exactly one outcome. Start requests on the main thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kova::platform {

struct UrlResult {
  std::vector<std::uint8_t> bytes;  // empty after an error
  std::string error;                // "" on success

  bool Ok() const { return error.empty(); }
  // The bytes as a text, unchanged (UTF-8 is expected; nothing is converted or checked).
  std::string Text() const { return {bytes.begin(), bytes.end()}; }
};

// One request, for callers that wait on it over frames (a routine) instead of taking the
// callback. Its state changes only on the main thread, when the outcome completes.
class UrlRequest {
 public:
  explicit UrlRequest(std::string url) : url_(std::move(url)) {}

  const std::string& Url() const { return url_; }
  bool IsDone() const { return done_; }
  // Empty bytes and no error until done.
  const UrlResult& Result() const { return result_; }

 private:
  friend class UrlReader;
  std::string url_;
  bool done_ = false;
  UrlResult result_;
};

class UrlReader {
 public:
  using Callback = std::function<void(const UrlResult&)>;

  // Starts reading `url`; `onDone` (may be empty) runs on the main thread in a later drain of
  // MainThreadQueue, after the request is marked done. Errors are outcomes too: a missing or
  // unreadable file, a package URL of another package or one that leaves the shipped folder,
  // an unknown scheme, and an http(s) exchange that fails (its HttpResponse::errorText).
  static std::shared_ptr<const UrlRequest> Read(const std::string& url, Callback onDone = {});

  // The same read, synchronously, on the calling thread (for callers that need the package
  // data at once, like the bundle loader's synchronous load).
  static UrlResult ReadNow(const std::string& url);

  // The file a URL names: a plain path as it is, a "file://" URL without its scheme (and an
  // optional "localhost"), the package URL mapped into Application::ShippedFolderPath(). None
  // for other URLs. Paths in URLs are taken as they are, not percent-decoded: the client makes
  // its URLs by joining plain paths. Any thread.
  static std::optional<std::filesystem::path> LocalPath(const std::string& url);

  // Forgets requests in flight: their outcomes are dropped, their callbacks never run (a fresh
  // engine in tests).
  static void Reset();
};

}  // namespace kova::platform
