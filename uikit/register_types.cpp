#include "platform/reflection.h"
#include "uikit/uikit.h"

namespace kova::uikit {

void RegisterTypes() {
  constexpr const char* kGroup = "KovaUI";
  // The UI root and the layout placeholder.
  platform::Types::Register<UIRoot, platform::Behaviour>("UIRoot", kGroup);
  platform::Types::Register<LayoutElementContainer, platform::UIBehaviour>("LayoutElementContainer", kGroup)
      .Field("layoutType", &LayoutElementContainer::layoutType);

  // Pointer listeners.
  platform::Types::Register<KovaUI::Script::Core::CClick, platform::UIBehaviour>("KovaUI.Script.Core.CClick", kGroup)
      .Field("clickSound", &KovaUI::Script::Core::CClick::clickSound);
  platform::Types::Register<CEnterExit, platform::UIBehaviour>("CEnterExit", kGroup);
  platform::Types::Register<CBoxCollider, platform::MaskableGraphic>("CBoxCollider", kGroup)
      .Field("showWhiteSource", &CBoxCollider::showWhiteSource);
}

}  // namespace kova::uikit
