#include "platform/platform.h"
#include "platform/reflection.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace kova::platform {

void RegisterTypes() {
  constexpr const char* kEngineGroup = "Engine";
  Types::Register<Object>("Object", kEngineGroup);
  Types::Register<GameObject, Object>("GameObject", kEngineGroup);
  Types::Register<Component, Object>("Component", kEngineGroup);
  Types::Register<Behaviour, Component>("Behaviour", kEngineGroup);
  Types::Register<Transform, Component>("Transform", kEngineGroup);
  Types::Register<TextAsset, Object>("TextAsset", kEngineGroup);
  Types::Register<Camera, Behaviour>("Camera", kEngineGroup);
  Types::Register<RectTransform, Transform>("RectTransform", kEngineGroup);
  Types::Register<UIBehaviour, Behaviour>("UIBehaviour", kEngineGroup);
  Types::Register<Canvas, UIBehaviour>("Canvas", kEngineGroup);
  Types::Register<CanvasScaler, UIBehaviour>("CanvasScaler", kEngineGroup);
  Types::Register<CanvasGroup, UIBehaviour>("CanvasGroup", kEngineGroup);
}

}  // namespace kova::platform
