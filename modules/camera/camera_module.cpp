/*
 * Finds or creates the map camera, converts between map, UI and screen positions, and moves the
 * camera every frame. InitCamera comes first: it sets the camera references and registers
 * OnUpdate, which advances the current focus and lets MoveCamera clamp it and then shake, snap or
 * ease the camera. SetMapMaxWh reads the camera's size and aspect, so it belongs after the camera
 * setup and before anything that relies on the map extents. OnShake only stores a record, which
 * later frames play out.
 */
#include "modules/camera/camera_module.h"

#include <utility>

#include "foundation/callback.h"
#include "foundation/loop_manager.h"
#include "modules/camera/curve_tools.h"
#include "platform/app.h"
#include "platform/core/exception.h"
#include "platform/math/vector_motion.h"
#include "platform/render/camera_viewport.h"
#include "uikit/root/ui_root.h"

namespace kova {

namespace {

using platform::Vector2;
using platform::Vector3;

// InitCamera registers and OnDestroy removes under this one key; if they differed, the callback,
// which captures this, would stay registered after the module is gone.
constexpr const char* kFrameKey = "CameraModule.OnUpdate";

// Without a touch this gives (0, 0), so the hit tests then cast through that screen point.
Vector2 PointerPosition() {
  const auto& touches = platform::Input::Touches();
  return touches.empty() ? Vector2{} : touches.front().position;
}

platform::Camera& Required(platform::Camera* camera) {
  if (camera == nullptr) throw platform::ArgumentNullException("CameraModule: no camera given", "camera");
  return *camera;
}

}  // namespace

// Throws where the setters that read _mainCamera directly return quietly, so the conversions can
// use the reference unchecked.
platform::Camera& CameraModule::MapCamera() const {
  platform::Camera* camera = _mainCamera.Get();
  if (camera == nullptr) throw platform::InvalidOperationException("CameraModule: there is no map camera (call InitCamera first)");
  return *camera;
}

platform::Camera& CameraModule::UICamera() const {
  platform::Camera* camera = _camera2D.Get();
  if (camera == nullptr) throw platform::InvalidOperationException("CameraModule: there is no UI camera (\"UIRoot/Camera\")");
  return *camera;
}

void CameraModule::InitCamera(platform::GameObject* parent) {
  // Without a scene camera the transform of an earlier call is kept, so a repeated call makes no
  // second camera while the first one lives.
  if (platform::GameObject* scene = platform::GameObject::Find("SceneCamera")) _cameraTransform = scene->transform();
  if (_cameraTransform.Get() == nullptr) {
    platform::GameObject* made = platform::GameObject::Create("MyCamera");
    made->transform()->SetRotation(platform::Quaternion::Euler(30, 0, 0));
    made->transform()->SetLocalPosition({0, 0, 0});
    platform::Camera* camera = made->AddComponent<platform::Camera>();
    camera->SetClearFlags(platform::CameraClearFlags::SolidColor);
    camera->SetBackgroundColor(platform::Color::Black());
    _mainCamera = camera;
    _cameraTransform = made->transform();
  } else {
    _mainCamera = _cameraTransform->gameObject()->GetComponent<platform::Camera>();
  }
  if (parent != nullptr) _cameraTransform->SetParent(parent->transform(), true);
  Init();
  SetCameraData();
  LoopManager::AddToFrame(kFrameKey, MakeCallback("CameraModule", "OnUpdate", [this] { OnUpdate(); }));
}

void CameraModule::OnDestroy() { LoopManager::RemoveFromFrame(kFrameKey); }

void CameraModule::Init() {
  platform::GameObject* uiCamera = platform::GameObject::Find("UIRoot/Camera");
  _camera2D = uiCamera != nullptr ? uiCamera->GetComponent<platform::Camera>() : nullptr;
  ChangeCameraLayer(LayerMode::Normal);
}

void CameraModule::SetCameraData() {
  platform::Camera* camera = _mainCamera.Get();
  if (camera == nullptr) return;
  camera->SetOrthographic(true);
  camera->SetOrthographicSize(5);
  camera->SetNearClipPlane(0);
  camera->SetFarClipPlane(1000);
  // Changes nothing right after Init, which has already chosen Normal; it matters on the way back
  // from the login setup.
  ChangeCameraLayer(LayerMode::Normal);
  camera->SetClearFlags(platform::CameraClearFlags::SolidColor);
  camera->SetDepth(0);
}

void CameraModule::SetLoginCameraData() {
  platform::Camera* camera = _mainCamera.Get();
  if (camera == nullptr) return;
  camera->SetOrthographic(true);
  camera->SetOrthographicSize(3);
  camera->SetNearClipPlane(0);
  camera->SetFarClipPlane(1000);
  ChangeCameraLayer(LayerMode::Login);
  camera->SetClearFlags(platform::CameraClearFlags::Nothing);
  camera->SetDepth(2);
  // SetCameraData does not restore the position; MoveCamera overwrites it once the focus is
  // nonzero.
  camera->transform()->SetPosition({0, 11.39f, -19.74f});
}

void CameraModule::ChangeCameraLayer(LayerMode mode) {
  if (mode == _layerMode) return;
  switch (mode) {
    case LayerMode::Normal: MapCamera().SetCullingMask(2305); break;
    case LayerMode::Plot_Total: MapCamera().SetCullingMask(1280); break;
    case LayerMode::Login: MapCamera().SetCullingMask(1); break;
    default: break;
  }
  // Stored last, so when MapCamera throws the old mode stands and the same call can be tried
  // again. None is stored too but leaves the mask as it was.
  _layerMode = mode;
}

void CameraModule::ChangeMainCameraDepth(std::int32_t depth) {
  if (platform::Camera* camera = _mainCamera.Get()) camera->SetDepth(static_cast<float>(depth));
}

void CameraModule::SetMapMaxWh(float width, float height) {
  platform::Camera* camera = _mainCamera.Get();
  if (camera == nullptr) return;
  const float size = camera->orthographicSize();
  // An orthographic size is half the view's height, so _minW is half its width. With size 5 and
  // aspect 2, both minimums are 10; a map of 4000 by 2000 then gives _maxW 40 and _maxH 40.
  _minH = 2 * size;
  _minW = camera->aspect() * size;
  _maxH = height * 0.01f * 2;
  _maxW = width * 0.01f;
  _maxUIW = width / height * _maxUIH;
}

// Scales each axis by its share of the map, UI y becoming world z: half of _maxUIH lands on half
// of _maxH. GetUiPosByWorldPos is the inverse.
Vector3 CameraModule::GetWorldPosByUiPos(const Vector2& pos) const {
  return {pos.x / _maxUIW * _maxW, 0, pos.y / _maxUIH * _maxH};
}

Vector2 CameraModule::GetUiPosByWorldPos(const Vector3& pos) const {
  return {pos.x / _maxW * _maxUIW, pos.z / _maxH * _maxUIH};
}

Vector3 CameraModule::WorldToUIPos(const Vector3& pos) const {
  const Vector3 screen = MapCamera().WorldToScreenPoint(pos);
  Vector3 world = UICamera().ScreenToWorldPoint(screen);
  // Drops the depth that the conversion through the two cameras leaves in z.
  world.z = 0;
  return world;
}

Vector2 CameraModule::LocalPosToScreenPos(const Vector3& pos) const {
  const Vector3 screen = UICamera().WorldToScreenPoint(pos);
  return {screen.x, screen.y};
}

Vector2 CameraModule::WorldToScreenPos(const Vector3& pos) const {
  const Vector3 viewport = platform::WorldToViewportPoint(MapCamera(), pos);
  // Moves the origin from the viewport's corner to its center: x 0.75 on a root 1000 wide gives
  // 250.
  return {(viewport.x - 0.5f) * UIRoot::Width(), (viewport.y - 0.5f) * UIRoot::Height()};
}

Vector2 CameraModule::GetUIPosByScreenPoint(platform::RectTransform* rect, const Vector2& screenPoint) const {
  if (rect == nullptr) throw platform::ArgumentNullException("CameraModule: no rect given", "rect");
  Vector2 local;
  if (!platform::RectTransformUtility::ScreenPointToLocalPointInRectangle(*rect, screenPoint, _camera2D.Get(), local)) {
    // A failed conversion looks the same to the caller as a point at the rect's local origin.
    return {};
  }
  return local;
}

// With size 5 on a screen 1000 high this is 0.01, and PixelsPerUnit, its reciprocal, is 100.
float CameraModule::UnitsPerPixel() const {
  return 2 * MapCamera().orthographicSize() / static_cast<float>(platform::Screen::Height());
}

float CameraModule::PixelsPerUnit() const {
  return static_cast<float>(platform::Screen::Height()) * 0.5f / MapCamera().orthographicSize();
}

platform::RaycastHit CameraModule::GetHitObj(platform::Camera* camera) const {
  platform::RaycastHit hit;
  platform::Physics::Raycast(Required(camera).ScreenPointToRay(PointerPosition()), hit);
  return hit;
}

platform::RaycastHit2D CameraModule::GetHitObj2D(platform::Camera* camera) const {
  const Vector2 pointer = PointerPosition();
  const Vector3 world = Required(camera).ScreenToWorldPoint({pointer.x, pointer.y, 0});
  return platform::Physics2D::PointCast({world.x, world.y});
}

void CameraModule::OnShake(const std::shared_ptr<CameraShakeVo>& vo, std::function<void()> callBack) {
  // A request made during a shake is dropped together with its callback, which is then never
  // called.
  if (_shakeVo) return;
  _shakeVo = vo;
  _shakeCallBack = std::move(callBack);
  _shakeStartTime = static_cast<float>(platform::Time::time());
}

// Keeps the view within the map. With minimums of 10 and maximums of 40, x stays in 10 to 30,
// while z is the focus less 10, held in 0 to 20: focus z 5 gives 0, 25 gives 15 and 38 gives 20.
Vector3 CameraModule::GetCameraMovePos(const Vector3& focus) const {
  Vector3 pos;
  pos.x = focus.x < _minW ? _minW : std::min(focus.x, _maxW - _minW);
  pos.y = 3.5f;
  pos.z = focus.z < _minH ? 0 : std::min(focus.z - _minH, _maxH - 2 * _minH);
  return pos;
}

void CameraModule::OnUpdate() {
  if (_cameraMode == LOOK_MODE_FREE) {
    _curPos = platform::MoveTowards(_curPos, _endPos, _moveSpeed * static_cast<float>(platform::Time::deltaTime()));
  }
  // A focus of exactly zero counts as not set, so the camera stays put and a pending shake waits.
  if (_curPos == Vector3{}) return;
  MoveCamera(_moveSpeed);
}

void CameraModule::MoveCamera(float speed) {
  platform::Transform* transform = _cameraTransform.Get();
  if (transform == nullptr) return;
  _cameraPos = GetCameraMovePos(_curPos);
  if (_shakeVo) {
    // The speed only chooses between snapping and easing here; an eased frame of 0.02 s uses a
    // fraction of 0.03.
    Shake();
  } else if (speed == 0) {
    transform->SetLocalPosition(_cameraPos);
  } else {
    transform->SetLocalPosition(
        platform::Slerp(transform->localPosition(), _cameraPos, static_cast<float>(platform::Time::deltaTime()) * 1.5f));
  }
}

void CameraModule::Shake() {
  const CurveValue value = CurveTools::GetCurveValue(_shakeVo, _shakeStartTime);
  if (value.isOver) {
    StopShake(true);
    return;
  }
  platform::Transform* transform = _cameraTransform.Get();
  // The offset is turned into the camera's own axes and added to the clamped position, not the
  // current one, so offsets do not pile up over frames.
  transform->SetLocalPosition(_cameraPos + transform->rotation() * value.offset);
}

void CameraModule::StopShake(bool callBack) {
  // The state is cleared before the callback runs, so the callback may start the next shake; with
  // _shakeVo still set, OnShake would ignore it.
  _shakeVo.reset();
  std::function<void()> done = std::move(_shakeCallBack);
  _shakeCallBack = nullptr;
  if (callBack && done) done();
}

}  // namespace kova
