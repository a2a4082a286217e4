/*
 * Holds waiting requests in lists keyed by bundle name, filled by FirstRemoteLoad and emptied by
 * the arrival and failure paths through TakeParked. InitRemoteReload must have run for arrivals to
 * be reported here, and it takes over RemoteDown's single completion slot.
 */
#include "runtime/assets/remote_load.h"

#include <memory>

#include "foundation/function_util.h"
#include "runtime/assets/asset_vo.h"
#include "runtime/assets/mass_loader.h"
#include "runtime/assets/remote_down.h"

namespace kova {

void RemoteLoad::InitRemoteReload() {
  RemoteDown::Instance()->AddOnceDownCompletFun([](std::string abName) { RemoteLoad::Instance()->ResDownComplate(abName); });
}

void RemoteLoad::FirstRemoteLoad(const LoadDataVOPtr& vo) {
  _mapDict[vo->abName].push_back(vo);
  RemoteDown::Instance()->FirstDown(vo->abName, vo->level);
}

void RemoteLoad::ResDownComplate(const std::string& abName) {
  for (const LoadDataVOPtr& vo : TakeParked(abName)) MassLoader::Load(vo);
}

void RemoteLoad::ResDownFail(const std::string& abName) {
  for (const LoadDataVOPtr& vo : TakeParked(abName)) {
    std::function<void()> fail = vo->onError;
    if (!fail && vo->onComplete) {
      fail = [vo] {
        auto empty = std::make_shared<AssetVO>();
        empty->Seturl(vo->url);
        vo->onComplete(empty);
      };
    }
    if (fail) FunctionUtil::DoFunc(platform::Callable::Function(fail, "ResDownFail"), "", "", "");
  }
}

std::vector<LoadDataVOPtr> RemoteLoad::TakeParked(const std::string& abName) {
  auto it = _mapDict.find(abName);
  if (it == _mapDict.end()) return {};
  // The list is moved out and its entry erased before the caller walks it, so a request parked
  // again during that walk starts a new list.
  std::vector<LoadDataVOPtr> parked = std::move(it->second);
  _mapDict.erase(it);
  return parked;
}

}  // namespace kova
