/*
 * Drops a finished request's callbacks and chain link before pooling it, so an idle record holds
 * nothing alive.
 */
#include "runtime/assets/load_data_vo.h"

#include "runtime/assets/load_data_pool.h"

namespace kova {

void LoadDataVO::Release(const std::shared_ptr<LoadDataVO>& self) {
  url.clear();
  abName.clear();
  dependLoadVO.reset();
  beDepend = false;
  onComplete = nullptr;
  onError = nullptr;
  LoadDataPool::ReleaseOne(self);
}

}  // namespace kova
