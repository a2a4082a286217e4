/*
 * Instantiates a start-up template, puts it under "UIRoot" when that exists and normalises its
 * placement.
 */
#include "boot/screens/start_screen_parts.h"

#include "boot/main/first_res_manager.h"

namespace kova {

platform::GameObject* InstantiateUnderUIRoot(std::string_view templateName) {
  platform::GameObject* screen = Single<FirstResManager>::Instance()->GetInstance(templateName);
  if (screen == nullptr) return nullptr;
  if (platform::GameObject* uiRoot = platform::GameObject::Find("UIRoot")) {
    screen->transform()->SetParent(uiRoot->transform(), true);
  }
  // SetParent kept the world placement, so local position and scale are overwritten afterwards.
  screen->transform()->SetLocalPosition({0, 0, 0});
  screen->transform()->SetLocalScale({1, 1, 1});
  return screen;
}

}  // namespace kova
