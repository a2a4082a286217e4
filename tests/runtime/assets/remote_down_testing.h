// The test seam of RemoteDown: what the client never does (fill the bundle table) and a look at
// the download cycle's bookkeeping.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "runtime/assets/remote_down.h"

namespace kova {

struct RemoteDownTesting {
  static void AddRes(RemoteDown& down, const RemoteResVo& vo) {
    down._resDict[vo.abName] = std::make_shared<RemoteResVo>(vo);
    down._totalRes = static_cast<std::int32_t>(down._resDict.size());
  }
  static std::int32_t QueueCount(const RemoteDown& down) { return down._downQueue.Count(); }
  static bool Queued(const RemoteDown& down, const std::string& abName, std::int32_t priority) {
    auto it = down._resDict.find(abName);
    return it != down._resDict.end() && down._downQueue.IsInPriorityQueue(priority, it->second);
  }
  static std::int32_t Failures(const RemoteDown& down, const std::string& abName) {
    auto it = down._failDict.find(abName);
    return it == down._failDict.end() ? 0 : it->second;
  }
  static std::int32_t StartTime(const RemoteDown& down) { return down._startTime; }
  static void Fail(RemoteDown& down, const std::shared_ptr<HttpLoaderVO>& task) { down.CurTaskFail(task); }
};

}  // namespace kova
