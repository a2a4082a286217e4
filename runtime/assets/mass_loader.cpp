/*
 * Runs asset requests from the cache check to the callbacks. A miss becomes a dependency chain
 * whose entries pass one at a time through waitList; StartLoad drains that queue and gathers
 * requests for the same bundle under one inloadDict entry. The loader's answer comes back through
 * DoComplete or DoLoadError, which settle each waiting record and either queue the chain's next
 * entry or end the chain. Loads may finish inside the call, so these methods can re-enter one
 * another.
 */
#include "runtime/assets/mass_loader.h"

#include "foundation/function_util.h"
#include "foundation/system_config.h"
#include "runtime/assets/ab_loader.h"
#include "runtime/assets/loader_util.h"
#include "runtime/assets/res_pool.h"

namespace kova {

namespace {

// The pipeline's own delegates, made once.
const ILoader::Complete& CompleteDelegate() {
  static const ILoader::Complete complete = [](const LoadDataVOPtr& record, const AssetVOPtr& vo) {
    MassLoader::DoComplete(record, vo);
  };
  return complete;
}

const ILoader::LoadError& ErrorDelegate() {
  static const ILoader::LoadError error = [](const LoadDataVOPtr& record) { MassLoader::DoLoadError(record); };
  return error;
}

}  // namespace

KvEngine::Tools::PriorityQueue<LoadDataVOPtr>& MassLoader::waitList() {
  static KvEngine::Tools::PriorityQueue<LoadDataVOPtr> queue;
  return queue;
}

std::unordered_map<std::string, LoadDataListPtr>& MassLoader::inloadDict() {
  static std::unordered_map<std::string, LoadDataListPtr> dict;
  return dict;
}

std::unique_ptr<ILoader>& MassLoader::loaderSlot() {
  static std::unique_ptr<ILoader> slot;
  return slot;
}

ILoader& MassLoader::loader() {
  auto& slot = loaderSlot();
  // The mode is looked at only when the slot is empty. The loader then stays until SetLoader or
  // Reset, and setting a null replacement brings the choice back on next use.
  if (!slot) {
    if (SystemConfig::IsResFromAB()) {
      slot = std::make_unique<ABLoader>();
    } else {
      slot = std::make_unique<EditorLoader>();
    }
  }
  return *slot;
}

void MassLoader::SetLoader(std::unique_ptr<ILoader> replacement) { loaderSlot() = std::move(replacement); }

void MassLoader::Load(const std::string& url, ResType resType, std::int32_t level, AssetCallback onComplete,
                      LoadType loadType, std::function<void()> onError) {
  Request(url, resType, level, std::move(onComplete), loadType, std::move(onError), false);
}

void MassLoader::LoadNow(const std::string& url, ResType resType, AssetCallback onComplete, LoadType loadType) {
  Request(url, resType, 0, std::move(onComplete), loadType, nullptr, true);
}

void MassLoader::Request(const std::string& url, ResType resType, std::int32_t level, AssetCallback onComplete,
                         LoadType loadType, std::function<void()> onError, bool now) {
  // A hit answers inside the call and needs no record or chain.
  if (AssetVOPtr cached = ResPool::GetAssetVO(url)) {
    if (onComplete) onComplete(cached);
    return;
  }
  LoadDataVOPtr record = LoadDataPool::GetOne(url, std::move(onComplete), std::move(onError));
  record->level = level;
  record->resType = resType;
  record->loadType = loadType;
  // Only the chain's first entry is queued here. For a with dependencies c and b, c goes in now,
  // DealWithDepends queues b and then a, and a's callback runs after both.
  AddToWait(LoadDataPool::WrapLoadItemWithDepends(record), now);
}

void MassLoader::Load(const LoadDataVOPtr& vo) { AddToWait(vo, false); }

void MassLoader::AddToWait(const LoadDataVOPtr& vo, bool now) {
  if (AssetVOPtr cached = ResPool::GetAssetVO(vo->abName)) {
    DoComplete(vo, cached);
    return;
  }
  waitList().Enqueue(vo, vo->level, now);
  StartLoad();
}

void MassLoader::StartLoad() {
  auto& queue = waitList();
  // The count is read again on each turn, because a load that finishes inside Load can queue more
  // records or drain the queue through a nested StartLoad.
  while (queue.Count() > 0) {
    LoadDataVOPtr record = queue.Dequeue();
    auto& dict = inloadDict();
    // The bundle is already in flight, so the record joins its waiters instead of loading it
    // twice.
    if (auto waiting = dict.find(record->abName); waiting != dict.end()) {
      waiting->second->push_back(record);
    } else if (AssetVOPtr cached = ResPool::GetAssetVO(record->abName)) {
      DoComplete(record, cached);
    } else {
      LoadDataListPtr list = LoadDataPool::GetList();
      list->push_back(record);
      // Must come before Load: a synchronous loader calls back inside it and looks for this entry.
      // Added afterwards, the entry would stay behind and later requests for the name would wait
      // on a load that had already ended.
      dict[record->abName] = list;
      loader().Load(record, CompleteDelegate(), ErrorDelegate());
    }
  }
}

template <class F>
void MassLoader::ForEachWaiting(const LoadDataVOPtr& loadData, F&& step) {
  auto& dict = inloadDict();
  if (auto waiting = dict.find(loadData->abName); waiting != dict.end()) {
    LoadDataListPtr list = waiting->second;
    // Removed before the callbacks run, so a callback asking for the same bundle again does not
    // join a list that is being finished. The local pointer keeps the list alive.
    dict.erase(waiting);
    for (std::size_t i = 0; i < list->size(); ++i) step((*list)[i]);
    LoadDataPool::ReleaseOne(list);
  } else {
    // No list exists under the name, as for a cache hit found by StartLoad, so the record is
    // settled alone.
    step(loadData);
  }
  // The steps above may have queued the next entries of their chains; this starts them.
  StartLoad();
}

void MassLoader::DoComplete(const LoadDataVOPtr& loadData, const AssetVOPtr& vo) {
  ForEachWaiting(loadData, [&vo](const LoadDataVOPtr& record) { Finish(record, vo); });
}

void MassLoader::Finish(const LoadDataVOPtr& record, const AssetVOPtr& vo) {
  // The callback runs before the chain advances, so the bundle's name is still locked by its chain
  // meanwhile. The record is released last because that clears the callback and the chain link.
  FunctionUtil::SecurityRunFunc<AssetVOPtr>(record->onComplete, vo);
  DealWithDepends(record->dependLoadVO.lock());
  record->Release(record);
}

void MassLoader::DoLoadError(const LoadDataVOPtr& loadData) {
  ForEachWaiting(loadData, [](const LoadDataVOPtr& record) { Fail(record); });
}

void MassLoader::Fail(const LoadDataVOPtr& record) {
  FunctionUtil::SecurityRunFunc(record->onError);
  // One failed entry ends its whole chain. The link is null if the chain is already gone, and then
  // only this record is released.
  if (DependLoaderVOPtr chain = record->dependLoadVO.lock()) FailChain(chain, record);
  record->Release(record);
}

void MassLoader::FailChain(const DependLoaderVOPtr& chain, const LoadDataVOPtr& failed) {
  // The entries after the failed one never load; the requester (the last entry) hears of the
  // failure once the chain's names are unlocked, so its error callback may ask again.
  std::vector<LoadDataVOPtr> rest;
  // For a chain c, b, a where b fails, hasLoaded is 1 and from is 2, so rest holds a alone. It is
  // copied out because the chain's Release empties datas.
  const auto from = static_cast<std::size_t>(chain->hasLoaded) + 1;
  if (from < chain->datas.size()) rest.assign(chain->datas.begin() + static_cast<std::ptrdiff_t>(from), chain->datas.end());
  std::function<void()> requesterError;
  // Copied now, since releasing the record clears its callback. If the requester itself failed,
  // rest is empty and Fail has already run its callback.
  if (!rest.empty() && rest.back() != failed) requesterError = rest.back()->onError;
  chain->Release();
  for (const LoadDataVOPtr& record : rest) record->Release(record);
  FunctionUtil::SecurityRunFunc(requesterError);
}

void MassLoader::DealWithDepends(const DependLoaderVOPtr& depVO) {
  if (!depVO) return;
  if (depVO->CompleteOne()) {
    depVO->Release();
    return;
  }
  LoadDataVOPtr next = depVO->GetNext();
  // Only queued here; the StartLoad at the end of ForEachWaiting picks it up.
  waitList().Enqueue(next, next->level);
}

void MassLoader::Dispose() {
  waitList().Clear();
  inloadDict().clear();
  // If nothing was loaded yet, loader() first makes the loader that is then disposed.
  loader().Dispose();
  LoadDataPool::DropLiveChains();
}

void MassLoader::Reset() {
  waitList().Clear();
  inloadDict().clear();
  // The next request picks a loader again by the mode in force then.
  loaderSlot().reset();
}

}  // namespace kova
