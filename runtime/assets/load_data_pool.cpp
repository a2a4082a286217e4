/*
 * Hands out request records, chains and waiting lists from function-local pools and takes them
 * back. WrapLoadItemWithDepends ties them together: it looks up a request's dependencies, fills a
 * chain with them and answers the entry to load first. A chain stays in liveChains from
 * GetDependLoader until ReleaseOne or DropLiveChains.
 */
#include "runtime/assets/load_data_pool.h"

#include "runtime/assets/loader_config_manager.h"
#include "runtime/assets/loader_util.h"

namespace kova {

using KvEngine::Tools::ObjectPool;

ObjectPool<LoadDataVO>& LoadDataPool::loadItemPool() {
  static ObjectPool<LoadDataVO> pool(nullptr, nullptr, 60);
  return pool;
}

ObjectPool<DependLoaderVO>& LoadDataPool::dependLoaderPool() {
  static ObjectPool<DependLoaderVO> pool(nullptr, nullptr, 60);
  return pool;
}

ObjectPool<LoadDataList>& LoadDataPool::loadItemListPool() {
  static ObjectPool<LoadDataList> pool(nullptr, nullptr, 30);
  return pool;
}

std::unordered_set<DependLoaderVOPtr>& LoadDataPool::liveChains() {
  static std::unordered_set<DependLoaderVOPtr> chains;
  return chains;
}

LoadDataVOPtr LoadDataPool::GetOne(const std::string& url, AssetCallback onComplete, std::function<void()> onError) {
  LoadDataVOPtr record = loadItemPool().Get();
  record->url = url;
  record->abName = LoaderUtil::IsABName(url) ? url : LoaderUtil::GetABName(url);
  record->onComplete = std::move(onComplete);
  record->onError = std::move(onError);
  return record;
}

DependLoaderVOPtr LoadDataPool::GetDependLoader() {
  DependLoaderVOPtr chain = dependLoaderPool().Get();
  // The records point back weakly, so without this entry the chain would die as soon as
  // WrapLoadItemWithDepends returned.
  liveChains().insert(chain);
  return chain;
}

LoadDataListPtr LoadDataPool::GetList() { return loadItemListPool().Get(); }

void LoadDataPool::ReleaseOne(const LoadDataVOPtr& record) { loadItemPool().Release(record); }

// The chain is taken by value so that erasing the set's pointer cannot destroy it before the pool
// receives it.
void LoadDataPool::ReleaseOne(DependLoaderVOPtr chain) {
  liveChains().erase(chain);
  dependLoaderPool().Release(chain);
}

void LoadDataPool::ReleaseOne(const LoadDataListPtr& list) {
  // Emptied first, so the pooled list keeps no record alive and its next user starts with no
  // waiters.
  list->clear();
  loadItemListPool().Release(list);
}

LoadDataVOPtr LoadDataPool::WrapLoadItemWithDepends(const LoadDataVOPtr& oriVO) {
  const auto& deps = LoaderConfigManager::GetDepends(oriVO->abName, false);
  DependLoaderVOPtr chain = GetDependLoader();
  chain->FillDepends(deps, oriVO);
  // With no dependencies the chain holds oriVO alone, and oriVO itself is the answer.
  return chain->GetNext();
}

void LoadDataPool::DropLiveChains() {
  // A dropped chain's records may still sit in a routine or a caller's list: emptying the
  // chain is what frees the ones nobody else holds.
  for (const auto& chain : liveChains()) chain->datas.clear();
  liveChains().clear();
}

void LoadDataPool::Dispose() {
  DropLiveChains();
  loadItemPool().Dispose();
  dependLoaderPool().Dispose();
  loadItemListPool().Dispose();
}

int LoadDataPool::LiveChainCount() { return static_cast<int>(liveChains().size()); }

}  // namespace kova
