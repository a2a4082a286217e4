/*
 * Lends a pooled camera, a fresh render texture and the model to a view for as long as it is
 * enabled. OnEnable acquires the three and records where the model stood; OnDisable goes through
 * Dispose, which destroys the texture, returns the camera to the shared pool and undoes the
 * model's move. Start adds the drag handler that turns the model in between.
 */
#include "uikit/graphics/c_render_texture.h"

#include <algorithm>

#include "platform/app.h"
#include "uikit/agent/kova_ui_agent.h"
#include "uikit/drag/c_drag.h"
#include "uikit/listener/ui_event_listener.h"

namespace kova {

using platform::Camera;
using platform::GameObject;

std::vector<platform::Ref<Camera>>& CRenderTexture::cameraPool() {
  static std::vector<platform::Ref<Camera>> pool;
  return pool;
}

std::vector<Camera*> CRenderTexture::PooledCameras() {
  std::vector<Camera*> cameras;
  for (const auto& camera : cameraPool()) {
    if (camera) cameras.push_back(camera.Get());
  }
  return cameras;
}

platform::RenderTexture* CRenderTexture::CreateRenderTexture(int width, int height) {
  auto* texture = platform::Object::Create<platform::RenderTexture>(width, height, 24);
  texture->SetFilterMode(platform::FilterMode::Bilinear);
  texture->SetWrapMode(platform::TextureWrapMode::Clamp);
  return texture;
}

Camera* CRenderTexture::CreateRenderCamera() {
  auto& pool = cameraPool();
  // Takes the camera that has waited longest and drops entries whose camera has been destroyed. A
  // pooled camera is still inactive here; OnEnable switches it on.
  while (!pool.empty()) {
    platform::Ref<Camera> camera = pool.front();
    pool.erase(pool.begin());
    if (camera) return camera.Get();
  }
  auto* camera = GameObject::Create("RenderCamera")->AddComponent<Camera>();
  camera->SetClearFlags(platform::CameraClearFlags::SolidColor);
  camera->SetBackgroundColor({0, 0, 0, 0});
  camera->SetOrthographic(true);
  camera->SetOrthographicSize(1);
  camera->SetNearClipPlane(-10);
  camera->SetFarClipPlane(10);
  camera->SetDepth(1);
  return camera;
}

void CRenderTexture::Start() {
  RawImage::Start();
  // Must be read before AddDrag, because afterwards an authored CDrag and an added one look the
  // same.
  const bool authored = GetComponent<CDrag>() != nullptr;
  CDrag* drag = UIEventListener::AddDrag(gameObject(), [this](platform::PointerEventData& e) { OnDrag(e); });
  if (!authored) drag->mode = CDrag::DragMode::None;
}

void CRenderTexture::OnDrag(platform::PointerEventData& eventData) {
  if (!target) return;
  platform::Transform* model = target->transform();
  const platform::Quaternion turn = platform::Quaternion::AngleAxis(-0.5f * eventData.delta().x, platform::Vector3::Up());
  // Multiplying on the right turns the model about its own y axis, even when it is tilted. A drag
  // of 100 pixels to the right gives -50 degrees.
  model->SetLocalRotation(model->localRotation() * turn);
}

void CRenderTexture::OnEnable() {
  RawImage::OnEnable();
  if (!platform::Application::isPlaying()) return;
  if (!target) target = GameObject::Find(kModelName);
  rectTransform()->SetSizeWithCurrentAnchors(platform::RectTransform::Axis::Horizontal, kWidth);
  rectTransform()->SetSizeWithCurrentAnchors(platform::RectTransform::Axis::Vertical, kHeight);
  platform::RenderTexture* texture = CreateRenderTexture(kWidth, kHeight);
  _renderCamera = CreateRenderCamera();
  _renderCamera->gameObject()->SetActive(true);
  _renderCamera->SetTargetTexture(texture);
  _renderCamera->SetOrthographicSize(1);
  if (target) {
    platform::Transform* model = target->transform();
    // Recorded before SetParent below overwrites it. The root flag is needed because a null parent
    // could otherwise mean either the scene's root or a parent destroyed in the meantime.
    _modelParent = model->parent();
    _modelWasAtRoot = model->parent() == nullptr;
    _modelPosition = model->localPosition();
    _modelRotation = model->localRotation();
    _modelScale = model->localScale();
    _modelTaken = true;
    target->SetActive(true);
    model->SetParent(_renderCamera->transform(), false);
    // Orthographic size 1 shows y from -1 to 1, so the model's origin sits on the bottom edge of
    // the picture. Its local rotation is left as it was.
    model->SetLocalPosition({0, -1, 0});
    model->SetLocalScale({1, 1, 1});
  }
  SetTexture(_renderCamera->targetTexture());
}

void CRenderTexture::OnDisable() {
  RawImage::OnDisable();
  Dispose();
}

// A second call finds no texture, no camera and no taken model, and so changes nothing.
void CRenderTexture::Dispose() {
  if (platform::Texture* shown = texture()) {
    SetTexture(nullptr);
    if (KovaUIAgent::IsEditorMode) platform::Object::DestroyImmediate(shown);
    else platform::Object::Destroy(shown);
  }
  if (Camera* camera = _renderCamera.Get()) {
    camera->SetTargetTexture(nullptr);
    camera->gameObject()->SetActive(false);
    auto& pool = cameraPool();
    // A camera listed twice could be lent to two views at once.
    if (std::find(pool.begin(), pool.end(), _renderCamera) == pool.end()) pool.push_back(_renderCamera);
  }
  _renderCamera = nullptr;
  PutModelBack();
}

void CRenderTexture::PutModelBack() {
  if (!_modelTaken || !target) return;
  _modelTaken = false;
  platform::Transform* model = target->transform();
  if (_modelWasAtRoot || _modelParent) {
    model->SetParent(_modelParent.Get(), false);
    // These values are relative to the former parent, so they are set after the reparenting.
    // Restoring the rotation also undoes the user's drags.
    model->SetLocalPosition(_modelPosition);
    model->SetLocalRotation(_modelRotation);
    model->SetLocalScale(_modelScale);
  } else {
    model->SetParent(nullptr, false);
    target->SetActive(false);
  }
  _modelParent = nullptr;
}

void CRenderTexture::OnDestroy() {
  RawImage::OnDestroy();
  target = nullptr;
  _renderCamera = nullptr;
}

}  // namespace kova
