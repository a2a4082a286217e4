// Inside the bundle loader: asynchronous loads. One worker thread reads bundle files in the
// order asked (BundleFile::Read, nothing of the engine); the main thread completes the loads
// in that order, in the main-thread step, at most as many a frame as the background loading
// priority allows. Loads belong to the engine they were asked under and are dropped with it.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/bundles/asset_bundle.h"

namespace kova::platform::detail {

class BundleLoadQueue {
 public:
  // Main thread: queues the load of `path` for `request`.
  static void Start(const std::string& path, std::shared_ptr<AssetBundleCreateRequest> request);
  // Blocks until the worker has read every file queued so far and posted its completion
  // (tests: a frame after it, those loads complete). Any thread but the worker.
  static void WaitForWorker();

  static ThreadPriority Priority();
  static void SetPriority(ThreadPriority priority);
};

// The bundle file a load path names, or the console error text of a load that cannot be made.
struct BundleRead {
  std::optional<BundleFile> contents;
  std::string error;
};
BundleRead ReadBundle(const std::string& path);
// Writes the error of a failed load to the engine console.
void ReportFailedLoad(const std::string& error);

}  // namespace kova::platform::detail
