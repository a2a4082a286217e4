#include "host/client/first_scene.h"

#include "platform/console.h"
#include "platform/engine.h"
#include "platform/reflection.h"
#include "platform/reflection/components_by_name.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "uikit/root/ui_root.h"
#include "uikit/util/kova_ui_util.h"

namespace kova::host {
namespace {

using namespace kova::platform;

// The root canvas every screen is built under: a screen-space canvas drawn by the UI camera of
// its child "Camera", scaled from the 1334 x 750 design size. UIRoot comes last, so that at its
// wake it finds the camera and the scaler and fits the scaler to the screen.
void BuildUIRoot() {
  GameObject* uiRoot = GameObject::Create("UIRoot");
  uiRoot->AddComponent<RectTransform>();
  auto* canvas = uiRoot->AddComponent<Canvas>();
  auto* scaler = uiRoot->AddComponent<CanvasScaler>();
  scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
  scaler->SetReferenceResolution({UIRoot::STANDARD_WIDTH, UIRoot::STANDARD_HEIGHT});
  scaler->SetScreenMatchMode(CanvasScaler::ScreenMatchMode::MatchWidthOrHeight);
  uiRoot->AddComponent<GraphicRaycaster>();

  // The camera rides inside the canvas, so the canvas stays where it is and the camera looks at
  // it from 1000 canvas units in front. Orthographic with a half-height of 1 world unit, the
  // canvas's scale comes out as 2 / (its height in units): UIRoot.StandardScale at 750.
  GameObject* cameraObject = GameObject::Create("Camera");
  cameraObject->transform()->SetParent(uiRoot->transform(), false);
  cameraObject->transform()->SetLocalPosition({0, 0, -1000});
  auto* camera = cameraObject->AddComponent<Camera>();
  camera->SetOrthographic(true);
  camera->SetOrthographicSize(1);
  camera->SetClearFlags(CameraClearFlags::Depth);
  camera->SetCullingMask(1 << KovaUIUtil::kUILayer);
  camera->SetDepth(10);  // drawn over the scene's cameras
  canvas->SetRenderMode(RenderMode::ScreenSpaceCamera);
  canvas->SetWorldCamera(camera);
  KovaUIUtil::SetLayer(uiRoot, KovaUIUtil::kUILayer);

  uiRoot->AddComponent<UIRoot>();
}

void BuildFirstScene() {
  GameObject* boot = GameObject::Create(kBootObjectName);
  if (AddComponent(*boot, "Launcher") == nullptr) {
    Console::Error("The first scene's boot object has no Launcher: no type is registered under that name");
  }
  BuildUIRoot();
  // Pointer and touch input reach the UI through the scene's one event system.
  GameObject::Create("EventSystem")->AddComponent<EventSystem>();
}

}  // namespace

void RegisterFirstScene() {
  SceneManager::RegisterScene(kFirstSceneName, 0, BuildFirstScene);
}

}  // namespace kova::host
