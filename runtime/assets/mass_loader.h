// MassLoader: the request queue. A request for a cached bundle calls back before Load returns
// (unguarded: its exception reaches the requester); any other becomes a dependency chain whose
// entries are dispatched one after the other. One load per bundle is in flight at a time: later
// requests for it wait for that load and are called back in queue order with the same handle.
// Queued callbacks are guarded. When an entry of a chain fails, the chain is unlocked and
// released and the requester's error callback runs. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "foundation/containers/priority_queue.h"
#include "runtime/assets/i_loader.h"
#include "runtime/assets/load_data_pool.h"
#include "runtime/assets/res_type.h"

namespace kova {

class MassLoader {
 public:
  static void Load(const std::string& url, ResType resType, std::int32_t level, AssetCallback onComplete,
                   LoadType loadType, std::function<void()> onError);
  // Level 0, no error callback, at the front of its level.
  static void LoadNow(const std::string& url, ResType resType, AssetCallback onComplete, LoadType loadType);
  // A prepared record, queued as it is.
  static void Load(const LoadDataVOPtr& vo);

  static void AddToWait(const LoadDataVOPtr& vo, bool now);
  static void StartLoad();
  static void DoComplete(const LoadDataVOPtr& loadData, const AssetVOPtr& vo);
  static void DoLoadError(const LoadDataVOPtr& loadData);
  static void DealWithDepends(const DependLoaderVOPtr& depVO);

  // Drops every queued and waiting record, and the chains they belong to; loads in flight go on.
  static void Dispose();

  // The loader, chosen on first use from the mode (bundle mode: ABLoader). Tests may replace it.
  static ILoader& loader();
  static void SetLoader(std::unique_ptr<ILoader> replacement);
  static int waitCount() { return waitList().Count(); }
  static int inloadCount() { return static_cast<int>(inloadDict().size()); }

  static void Reset();  // tests: empty queue, loader chosen again

 private:
  static void Request(const std::string& url, ResType resType, std::int32_t level, AssetCallback onComplete,
                      LoadType loadType, std::function<void()> onError, bool now);
  // `step` for every record waiting for that bundle (or the record alone), then a queue pass.
  template <class F>
  static void ForEachWaiting(const LoadDataVOPtr& loadData, F&& step);
  static void Finish(const LoadDataVOPtr& record, const AssetVOPtr& vo);
  static void Fail(const LoadDataVOPtr& record);
  static void FailChain(const DependLoaderVOPtr& chain, const LoadDataVOPtr& failed);

  static KvEngine::Tools::PriorityQueue<LoadDataVOPtr>& waitList();
  static std::unordered_map<std::string, LoadDataListPtr>& inloadDict();
  static std::unique_ptr<ILoader>& loaderSlot();
};

}  // namespace kova
