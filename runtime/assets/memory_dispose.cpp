/*
 * Releases cached bundle handles, by a periodic sweep or all at once. Open adds or removes the
 * sweep under one fixed loop key, and each pass collects handles from ResPool into waitList before
 * acting on them. The full unload also empties the load queue, the instance and lock tables and
 * the prediction records.
 */
#include "runtime/assets/memory_dispose.h"

#include "foundation/callback.h"
#include "foundation/loop_manager.h"
#include "runtime/assets/asset_record_manager.h"
#include "runtime/assets/mass_loader.h"
#include "runtime/assets/res_pool.h"

namespace kova {

namespace {
const char* const kLoopKey = "MemoryDispose.Loop";
}  // namespace

void MemoryDispose::Open(bool open) {
  if (!open) {
    LoopManager::RemoveFromInterval(Key(kLoopKey));
    return;
  }
  static const platform::Callable loop = MakeCallback("MemoryDispose", "Loop", std::function<void()>(&MemoryDispose::Loop));
  LoopManager::AddToInterval(Key(kLoopKey), loop, static_cast<float>(CHECK_INTERVAL), {});
  if (!waitList) waitList.emplace();
}

void MemoryDispose::Loop() { LoopCheckNormal(); }

void MemoryDispose::LoopCheckNormal() {
  if (!waitList) waitList.emplace();
  waitList->clear();
  for (const auto& [name, vo] : ResPool::assetPool()) {
    if (vo->CanRelease()) waitList->push_back(vo);
  }
  // Chosen first, destroyed after: destruction changes the cache being walked.
  const std::vector<AssetVOPtr> chosen = *waitList;
  // The copied list shares ownership, so a handle stays valid until its turn even after the cache
  // has dropped it.
  for (const AssetVOPtr& vo : chosen) vo->TryDestroy();
}

void MemoryDispose::DisposeAllAB() {
  if (waitList) waitList->clear();
  std::vector<AssetVOPtr> all;
  for (const auto& [name, vo] : ResPool::assetPool()) {
    if (vo->resType() != ResType::BATCH) all.push_back(vo);
  }
  for (const AssetVOPtr& vo : all) vo->Destroy();
  MassLoader::Dispose();
  ResPool::ClearObjectsAndLocks();
  AssetRecordManager::Clear();
}

// A pass leaves its handles in waitList, which keeps them referenced until the next pass or this
// call.
void MemoryDispose::Dispose() {
  if (waitList) waitList->clear();
}

}  // namespace kova
