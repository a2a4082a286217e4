#include "platform/platform.h"

namespace kova::platform {

void RegisterTypes() {
  DeclareClass<Object>("Object");
  DeclareClass<GameObject, Object>("GameObject");
  DeclareClass<Component, Object>("Component");
  DeclareClass<Behaviour, Component>("Behaviour");
  DeclareClass<Transform, Component>("Transform");
  DeclareClass<TextAsset, Object>("TextAsset");
}

}  // namespace kova::platform
