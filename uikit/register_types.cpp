#include "platform/reflection.h"
#include "uikit/uikit.h"

namespace kova::uikit {

void RegisterTypes() {
  constexpr const char* kGroup = "KovaUI";
  // The UI root and the layout placeholder.
  platform::Types::Register<UIRoot, platform::Behaviour>("UIRoot", kGroup);
  platform::Types::Register<LayoutElementContainer, platform::UIBehaviour>("LayoutElementContainer", kGroup)
      .Field("layoutType", &LayoutElementContainer::layoutType);
}

}  // namespace kova::uikit
