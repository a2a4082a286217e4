#include "platform/bundles.h"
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
  Types::Register<Template, Object>("Template", kEngineGroup);
  Types::Register<AssetBundle, Object>("AssetBundle", kEngineGroup);
  Types::Register<Font, Object>("Font", kEngineGroup);
  Types::Register<AudioClip, Object>("AudioClip", kEngineGroup);
  Types::Register<Camera, Behaviour>("Camera", kEngineGroup);
  Types::Register<RectTransform, Transform>("RectTransform", kEngineGroup);
  Types::Register<UIBehaviour, Behaviour>("UIBehaviour", kEngineGroup);
  Types::Register<Canvas, UIBehaviour>("Canvas", kEngineGroup);
  Types::Register<CanvasScaler, UIBehaviour>("CanvasScaler", kEngineGroup);
  Types::Register<CanvasGroup, UIBehaviour>("CanvasGroup", kEngineGroup);
  Types::Register<Texture, Object>("Texture", kEngineGroup);
  Types::Register<Texture2D, Texture>("Texture2D", kEngineGroup);
  Types::Register<RenderTexture, Texture>("RenderTexture", kEngineGroup);
  Types::Register<Mesh, Object>("Mesh", kEngineGroup);
  Types::Register<MeshFilter, Component>("MeshFilter", kEngineGroup);
  Types::Register<Renderer, Behaviour>("Renderer", kEngineGroup);
  Types::Register<MeshRenderer, Renderer>("MeshRenderer", kEngineGroup);
  Types::Register<Sprite, Object>("Sprite", kEngineGroup);
  Types::Register<Shader, Object>("Shader", kEngineGroup);
  Types::Register<Material, Object>("Material", kEngineGroup);
  Types::Register<Graphic, UIBehaviour>("Graphic", kEngineGroup);
  Types::Register<MaskableGraphic, Graphic>("MaskableGraphic", kEngineGroup);
  Types::Register<Image, MaskableGraphic>("Image", kEngineGroup);
  Types::Register<RawImage, MaskableGraphic>("RawImage", kEngineGroup);
  Types::Register<Text, MaskableGraphic>("Text", kEngineGroup);
  Types::Register<Mask, UIBehaviour>("Mask", kEngineGroup);
  Types::Register<RectMask2D, UIBehaviour>("RectMask2D", kEngineGroup);
  Types::Register<BaseMeshEffect, UIBehaviour>("BaseMeshEffect", kEngineGroup);
  Types::Register<Shadow, BaseMeshEffect>("Shadow", kEngineGroup);
  Types::Register<Outline, Shadow>("Outline", kEngineGroup);
  Types::Register<ContentSizeFitter, UIBehaviour>("ContentSizeFitter", kEngineGroup);
  Types::Register<BaseRaycaster, UIBehaviour>("BaseRaycaster", kEngineGroup);
  Types::Register<GraphicRaycaster, BaseRaycaster>("GraphicRaycaster", kEngineGroup);

  Types::Register<EventSystem, Behaviour>("EventSystem", kEngineGroup);
  Types::Register<Selectable, UIBehaviour>("Selectable", kEngineGroup);
  Types::Register<Button, Selectable>("Button", kEngineGroup);
  Types::Register<Toggle, Selectable>("Toggle", kEngineGroup);
  Types::Register<ToggleGroup, UIBehaviour>("ToggleGroup", kEngineGroup);
  Types::Register<Slider, Selectable>("Slider", kEngineGroup);
  Types::Register<Scrollbar, Selectable>("Scrollbar", kEngineGroup);
  Types::Register<InputField, Selectable>("InputField", kEngineGroup);
  Types::Register<ScrollRect, UIBehaviour>("ScrollRect", kEngineGroup);
}

}  // namespace kova::platform
