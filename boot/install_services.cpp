/*
 * Connects the alert screen and the SDK bridge to the hooks that BootServices offers, so code
 * using those hooks needs neither header. Each lambda looks up its instance when it is called, so
 * installing the services does not itself create either object.
 */
#include "boot/boot.h"
#include "boot/screens/system_alert.h"
#include "boot/sdk/sdk_interface.h"
#include "foundation/boot_services.h"

namespace kova::boot {

void InstallServices() {
  BootServices::SetShowAlert([](const std::string& msg, std::function<void()> sure, std::function<void()> cancel,
                                const std::string& sureLabel, const std::string& cancelLabel, bool onlySure,
                                platform::TextAnchor align) {
    Single<SystemAlert>::Instance()->Show(msg, std::move(sure), std::move(cancel), sureLabel, cancelLabel, onlySure,
                                          align);
  });
  BootServices::SetGetString([](const std::string& callType, const std::string& jsonStr) {
    // The foundation passes "" where it has no JSON text: the SDK sees that as absent.
    return SDKInterface::Instance()->GetString(callType, jsonStr.empty() ? std::nullopt : std::optional(jsonStr));
  });
}

}  // namespace kova::boot
