// HttpMassLoad: the client's file downloader: tasks queue by level and run one at a time on
// its single loader, resume from the local file, retry (4 attempts on each address), switch to
// the second address and check the MD5. Tasks of one address share one download: all of them
// get onComplete, or all of them onFail (in the order they were queued). Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "boot/update/http_loader.h"
#include "boot/update/http_loader_vo.h"

namespace kova {

class HttpMassLoad {
 public:
  static constexpr std::int32_t LEVEL0 = 0;
  static constexpr std::int32_t LEVEL1 = 1;
  static constexpr std::int32_t LEVEL2 = 2;
  static constexpr std::int32_t LEVEL3 = 3;
  static constexpr std::int32_t LEVEL4 = 4;

  // Queues the task with its own level.
  static void Load(std::shared_ptr<HttpLoaderVO> vo);
  // A task for one address; an empty address does nothing, one without an extension logs an
  // error and is downloaded all the same.
  static void Load(const std::string& url, std::function<void()> onComplete, HttpLoaderVO::ProgressAction onProgress,
                   HttpLoaderVO::FailAction onFail, std::int32_t level);
  // Drops every waiting, shared and running download without callbacks.
  static void Clear();
  // Stops the running attempt; nothing starts until Resume, which restarts it from the file.
  static void Pause();
  static void Resume();
  static bool IsPauseState();
  static std::int32_t UseCout();

  static void OnLoadComplet(const std::shared_ptr<HttpLoader>& loader);
  static void OnLoadError(const std::shared_ptr<HttpLoader>& loader);
  static void OnNetConnectionError(const std::shared_ptr<HttpLoader>& loader) { OnLoadError(loader); }

  // The device's network as the platform reports it; IsNetReachable is true when there is none.
  static bool IsDataNetWork();
  static bool IsWiFi();
  static bool IsNetReachable();

  // Everything dropped and the set-up undone (tests).
  static void Reset();
};

}  // namespace kova
