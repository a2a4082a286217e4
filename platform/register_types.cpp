#include "platform/bundles.h"
#include "platform/platform.h"
#include "platform/reflection.h"

namespace kova::platform {

void RegisterTypes() {
  constexpr const char* kEngineGroup = "Engine";
  Types::Register<Object>("Object", kEngineGroup);
  Types::Register<GameObject, Object>("GameObject", kEngineGroup);
  Types::Register<Component, Object>("Component", kEngineGroup);
  Types::Register<Behaviour, Component>("Behaviour", kEngineGroup);
  Types::Register<Transform, Component>("Transform", kEngineGroup);
  Types::Register<TextAsset, Object>("TextAsset", kEngineGroup);
  Types::Register<Template, Object>("Template", kEngineGroup);
  Types::Register<AssetBundle, Object>("AssetBundle", kEngineGroup);
  Types::Register<Font, Object>("Font", kEngineGroup);
  Types::Register<AudioClip, Object>("AudioClip", kEngineGroup);
}

}  // namespace kova::platform
