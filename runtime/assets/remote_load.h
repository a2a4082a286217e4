// RemoteLoad: parks asset requests whose bundle is still on the resource server and re-issues
// them once it has arrived (or fails them). Nothing in the client calls it yet. Main thread.
// A bundle's list is taken out before it is acted on, so a later completion never re-issues
// pooled records that belong to other requests by then.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "foundation/single.h"
#include "runtime/assets/load_data_vo.h"

namespace kova {

class RemoteLoad : public Single<RemoteLoad> {
 public:
  RemoteLoad() = default;

  // Makes ResDownComplate RemoteDown's one-bundle completion callback.
  void InitRemoteReload();
  // Parks `vo` under its bundle and queues the bundle at the request's level.
  void FirstRemoteLoad(const LoadDataVOPtr& vo);
  // Re-issues the bundle's parked requests through MassLoader, in order.
  void ResDownComplate(const std::string& abName);
  // Fails the bundle's parked requests, each guarded: its error callback when it has one, else
  // its completion with an empty AssetVO carrying the request's url.
  void ResDownFail(const std::string& abName);

 private:
  std::vector<LoadDataVOPtr> TakeParked(const std::string& abName);

  std::map<std::string, std::vector<LoadDataVOPtr>> _mapDict;
};

}  // namespace kova
