#include "boot/boot.h"
#include "boot/main/launcher.h"
#include "boot/main/main.h"
#include "boot/sdk/sdk_callback.h"
#include "foundation/system_config.h"
#include "platform/reflection.h"

namespace kova::boot {

// The boot's components, in the first-pass group that the game entry lookup searches first.
void RegisterTypes() {
  using platform::Types;
  const std::string& group = SystemConfig::FirstLib();
  Types::Register<Launcher, platform::Behaviour>("Launcher", group);
  Types::Register<Main, platform::Behaviour>("Main", group);
  Types::Register<SDKCallback, platform::Behaviour>("SDKCallback", group)
      .Method("OnSdkCallback", &SDKCallback::OnSdkCallback);
}

}  // namespace kova::boot
