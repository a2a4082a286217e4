/*
 * Resolves type names against two fixed groups and then a snapshot of the registry's group names,
 * which InitAssemble takes once.
 */
#include "foundation/assembly_loader.h"

#include "foundation/callback.h"
#include "foundation/function_util.h"
#include "foundation/system_config.h"
#include "platform/reflection/types.h"

namespace kova {

void AssemblyLoader::LoadDlls(bool /*isNeedLoad*/, std::function<void()> callBack) {
  // Stays stored after it has run, so whatever it captured lives until the next LoadDlls replaces
  // it.
  onCallBack = std::move(callBack);
  FunctionUtil::DoFunc(MakeCallback("AssemblyLoader", "InitAssemble", [this] { InitAssemble(); }), "", "", "");
  if (onCallBack) onCallBack();
}

void AssemblyLoader::InitAssemble() {
  if (!dllList_) dllList_ = platform::Types::Groups();
}

const platform::TypeInfo* AssemblyLoader::GetDefType(std::string_view className) const {
  if (const auto* type = platform::Types::Find(className, SystemConfig::FirstLib())) return type;
  if (const auto* type = platform::Types::Find(className, platform::Types::kDefaultGroup)) return type;
  // Reached only when both fixed groups miss.
  return dllList_ ? platform::Types::Find(className, *dllList_) : nullptr;
}

}  // namespace kova
