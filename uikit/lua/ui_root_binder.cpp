/*
 * Exposes the UI root's static state to scripts as one class, with no instance members bound here.
 */
#include "uikit/lua/ui_root_binder.h"

#include "platform/lua.h"
#include "uikit/root/ui_root.h"

namespace kova {

using platform::Camera;
using platform::GameObject;
using platform::RectTransform;
using platform::Vector2;

void BindUIRoot(lua_State* L) {
  // root, rootTransform and rootCamera are held in wrappers rather than as raw pointers, so
  // lambdas translate: the getter unwraps with Get() and the setter assigns the pointer back.
  // offset needs no such step and is bound by address. Width, Height and the scale values have no
  // setter, so scripts can only read them.
  platform::lua::Class<UIRoot, platform::Behaviour>(L, "UIRoot")
      .StaticProperty("root", [] { return UIRoot::root.Get(); }, [](GameObject* go) { UIRoot::root = go; })
      .StaticProperty("rootTransform", [] { return UIRoot::rootTransform.Get(); },
                      [](RectTransform* rect) { UIRoot::rootTransform = rect; })
      .StaticProperty("rootCamera", [] { return UIRoot::rootCamera.Get(); },
                      [](Camera* camera) { UIRoot::rootCamera = camera; })
      .StaticField("offset", &UIRoot::offset)
      .StaticProperty("Width", &UIRoot::Width)
      .StaticProperty("Height", &UIRoot::Height)
      .StaticProperty("Scale", &UIRoot::Scale)
      .StaticProperty("CurrentRate", &UIRoot::CurrentRate)
      .StaticProperty("StandardScale", &UIRoot::StandardScale)
      .StaticField("STANDARD_WIDTH", &UIRoot::STANDARD_WIDTH)
      .StaticField("STANDARD_HEIGHT", &UIRoot::STANDARD_HEIGHT)
      .StaticField("STANDARD_RATE", &UIRoot::STANDARD_RATE)
      .StaticField("MAX_RATE", &UIRoot::MAX_RATE)
      .StaticField("MIN_RATE", &UIRoot::MIN_RATE);
}

}  // namespace kova
