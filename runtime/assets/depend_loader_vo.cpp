/*
 * Builds one chain of bundle requests and walks it with the cursor hasLoaded. FillDepends puts the
 * dependencies before the target, GetNext reads the entry under the cursor, and CompleteOne moves
 * past it. Release undoes the locks and empties the chain before pooling it.
 */
#include "runtime/assets/depend_loader_vo.h"

#include "runtime/assets/load_data_pool.h"
#include "runtime/assets/loader_config_manager.h"
#include "runtime/assets/res_pool.h"

namespace kova {

void DependLoaderVO::FillDepends(const std::vector<std::string>& depends, const LoadDataVOPtr& target) {
  auto self = shared_from_this();
  for (const std::string& name : depends) {
    LoadDataVOPtr record = LoadDataPool::GetOne(name, nullptr, nullptr);
    record->resType = target->resType;
    record->level = target->level;
    record->loadType = target->loadType;
    record->dependLoadVO = self;
    record->beDepend = true;
    datas.push_back(record);
    // The lock is paired with a name in dataAbNames rather than with the record, because a
    // finished record has its abName cleared before Release unlocks the chain.
    ResPool::LockAsset(record->abName);
    dataAbNames.push_back(record->abName);
  }
  target->beDepend = LoaderConfigManager::IsBeDepend(target->abName);
  target->dependLoadVO = self;
  datas.push_back(target);
  ResPool::LockAsset(target->abName);
  dataAbNames.push_back(target->abName);
  len = static_cast<std::int32_t>(datas.size());
  hasLoaded = 0;
  firstURL = datas.front()->abName;
}

LoadDataVOPtr DependLoaderVO::GetNext() const {
  if (hasLoaded >= len) return nullptr;
  return datas[static_cast<std::size_t>(hasLoaded)];
}

bool DependLoaderVO::CompleteOne() {
  ++hasLoaded;
  return hasLoaded >= len;
}

void DependLoaderVO::Release() {
  for (const std::string& name : dataAbNames) ResPool::UnlockAsset(name);
  datas.clear();
  dataAbNames.clear();
  len = 0;
  hasLoaded = 0;
  firstURL.clear();
  LoadDataPool::ReleaseOne(shared_from_this());
}

}  // namespace kova
