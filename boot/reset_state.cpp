/*
 * Tears down the start-up code's process-wide state so that a following start begins afresh.
 * Singletons are destroyed first, then the script callback, service and seam tables, the loop and
 * the settings are cleared.
 */
#include "boot/boot.h"
#include "boot/boot_seams.h"
#include "boot/main/first_res_manager.h"
#include "boot/screens/apk_loading.h"
#include "boot/screens/system_alert.h"
#include "boot/sdk/sdk_callback.h"
#include "boot/sdk/sdk_interface.h"
#include "foundation/assembly_loader.h"
#include "foundation/boot_services.h"
#include "foundation/lang_util_first.h"
#include "foundation/loop_manager.h"
#include "foundation/signing_settings.h"
#include "foundation/simple_load_ab_res.h"
#include "foundation/system_config.h"

namespace kova::boot {

void ResetState() {
  // Destroying the two screens also detaches their listeners from widgets that outlive them;
  // otherwise a later event would call into a deleted object.
  Single<ApkLoading>::DestroyInstance();
  Single<SystemAlert>::DestroyInstance();
  Single<FirstResManager>::DestroyInstance();
  Single<SimpleLoadAbRes>::DestroyInstance();
  Single<AssemblyLoader>::DestroyInstance();
  SDKInterface::DestroyInstance();
  SDKCallback::UnregisterLuaCallback();
  BootServices::Reset();
  BootSeams::Reset();
  LoopManager::Dispose();
  SystemConfig::Reset();
  SigningSettings::Reset();
  LangUtilFirst::Reset();
}

}  // namespace kova::boot
