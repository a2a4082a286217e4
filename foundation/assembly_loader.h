// AssemblyLoader: finds a type by its full name in the type registry. The registry's groups are
// the code modules: the first-pass group is SystemConfig::FirstLib() (boot and this library),
// the default group is what a plain lookup searches, and dllList is every group registered when
// InitAssemble first ran (taken once, never refreshed). Main thread.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/single.h"
#include "platform/reflection/type_info.h"

namespace kova {

class AssemblyLoader : public Single<AssemblyLoader> {
 public:
  // Records the groups (InitAssemble as a guarded call without step codes), then calls
  // `callBack`. All code is linked in at start, so `isNeedLoad` changes nothing.
  void LoadDlls(bool isNeedLoad, std::function<void()> callBack);
  // When dllList is absent, sets it to every group of the registry, in the order of first use.
  void InitAssemble();
  // First hit of: the first-pass group, the default group, each group of dllList in order (an
  // absent dllList counts as empty). Null when none knows the name.
  const platform::TypeInfo* GetDefType(std::string_view className) const;

  const std::optional<std::vector<std::string>>& dllList() const { return dllList_; }

 private:
  std::optional<std::vector<std::string>> dllList_;
  std::function<void()> onCallBack;
};

}  // namespace kova
