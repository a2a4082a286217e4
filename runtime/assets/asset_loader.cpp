/*
 * Turns asset requests into work for MassLoader. A single request goes straight to
 * MassLoader::Load, while a batch queues one pooled record per path and counts the results in
 * shared state. The toolkit hooks follow the single path but wrap the delivered handle in an
 * ItemVo that holds it weakly. The release delays stored here are read back by AssetVO and
 * AssetRecordManager.
 */
#include "runtime/assets/asset_loader.h"

#include <memory>

#include "runtime/assets/asset_vo.h"
#include "runtime/assets/load_data_pool.h"
#include "runtime/assets/mass_loader.h"

namespace kova {

void AssetLoader::LoadFist(const std::string& url, AssetCallback callback) {
  MassLoader::Load(url, ResType::BATCH, 0, std::move(callback), LoadType::Sync, nullptr);
}

void AssetLoader::LoadUIPrefab(const std::string& url, AssetCallback callBack, std::int32_t priority) {
  MassLoader::Load(url, ResType::UI, priority, std::move(callBack), LoadType::Async, nullptr);
}

void AssetLoader::LoadUITexture(const std::string& url, AssetCallback callBack, std::int32_t priority) {
  MassLoader::Load(url, ResType::TEXTURE, priority, std::move(callBack), LoadType::Async, nullptr);
}

// Of the single-load entries, this one alone passes an error callback on; the others hand
// MassLoader a null one, so their callers get no failure notice from here.
void AssetLoader::LoadNormal(const std::string& url, ResType resType, AssetCallback callback, std::int32_t priority,
                             std::function<void()> onError) {
  MassLoader::Load(url, resType, priority, std::move(callback), LoadType::Async, std::move(onError));
}

void AssetLoader::DoBatchLoad(const std::vector<std::string>& urls, std::function<void()> complete,
                              std::function<void(std::int32_t, std::int32_t)> progress, bool withDepends) {
  if (urls.empty()) {
    if (complete) complete();
    return;
  }
  struct Batch {
    std::int32_t cur = 0;
    std::int32_t num = 0;
    std::function<void()> complete;
    std::function<void(std::int32_t, std::int32_t)> progress;
  };
  // The callbacks share ownership of the batch, since they may run after this function has
  // returned. The total is fixed before anything is queued, so an early result cannot complete the
  // batch too soon. Three paths give progress (1,3), (2,3), (3,3), then complete; a path listed
  // twice counts twice.
  auto batch = std::make_shared<Batch>(Batch{0, static_cast<std::int32_t>(urls.size()), std::move(complete),
                                             std::move(progress)});
  // A failed entry advances the batch as a loaded one does, so the batch always completes.
  const std::function<void()> advance = [batch] {
    batch->cur += 1;
    if (batch->progress) batch->progress(batch->cur, batch->num);
    if (batch->complete && batch->cur == batch->num) batch->complete();
  };
  for (const std::string& url : urls) {
    LoadDataVOPtr record = LoadDataPool::GetOne(url, [advance](const AssetVOPtr&) { advance(); }, advance);
    // AssetVO::CanRelease refuses handles of type BATCH, and the load prediction does not record
    // them.
    record->resType = ResType::BATCH;
    record->loadType = LoadType::Async;
    record->level = 100;
    MassLoader::AddToWait(withDepends ? LoadDataPool::WrapLoadItemWithDepends(record) : record, false);
  }
}

ItemVoPtr AssetLoader::MakeItem(const AssetVOPtr& vo) {
  auto item = std::make_shared<ItemVo>();
  // A handle is recycled once destroyed: the item answers only while the handle is the one
  // that was delivered.
  const std::int32_t index = vo->index;
  const std::weak_ptr<AssetVO> weak = vo;
  const auto live = [weak, index]() -> AssetVOPtr {
    AssetVOPtr held = weak.lock();
    // A handle delivered with index 7 and reused under index 8 fails the comparison, so an old
    // item cannot touch the new owner's references.
    return held && held->index == index && !held->IsDestroyed() ? held : nullptr;
  };
  item->getObject = [live]() -> platform::Object* {
    AssetVOPtr held = live();
    return held ? held->GetObject() : nullptr;
  };
  item->getInstance = [live]() -> platform::Object* {
    AssetVOPtr held = live();
    return held ? held->GetInstance() : nullptr;
  };
  item->abName = vo->url();
  // Each call gives back one reference, so it must be paired with one successful draw through
  // getObject or getInstance.
  item->onRelease = [live] {
    if (AssetVOPtr held = live()) held->Release();
  };
  return item;
}

AssetCallback AssetLoader::Deliver(ItemVoCallback callBack) {
  return [callBack = std::move(callBack)](const AssetVOPtr& vo) {
    if (callBack) callBack(MakeItem(vo));
  };
}

void AssetLoader::KovaUILoaderPrefab(const std::string& url, ItemVoCallback callBack) {
  LoadUIPrefab(url, Deliver(std::move(callBack)), 100);
}

void AssetLoader::KovaUILoaderUITexture(const std::string& resName, ItemVoCallback callBack) {
  LoadUITexture(resName, Deliver(std::move(callBack)), 100);
}

void AssetLoader::ChangeLoadType(std::int32_t type) { _loadType = static_cast<LoadType>(type); }

// A handle copies its delay when its type changes or its count falls to 0, so a new value does not
// reach handles already waiting for release.
void AssetLoader::SetAssetReleaseTime(ResType resType, std::int32_t time) { _releaseTimeDic[resType] = time; }

std::int32_t AssetLoader::GetAssetReleaseTime(ResType resType) {
  auto found = _releaseTimeDic.find(resType);
  return found == _releaseTimeDic.end() ? RELEASE_TIME : found->second;
}

void AssetLoader::Reset() {
  _loadType = LoadType::Sync;
  _releaseTimeDic.clear();
}

}  // namespace kova
