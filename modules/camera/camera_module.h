// The map camera: finds or makes the camera that shows the map scene, sets it up for the map or
// the login scene, switches the layers it draws, takes the map's size and converts positions
// between the map world, the screen and the UI. One per process (the scripts' "C_CameraModule");
// main thread. Operations that need the map camera (or the UI camera) before InitCamera found
// one raise InvalidOperationException naming it; the set-up operations then do nothing.
// No operation sets the focus (_curPos stays zero), so the per-frame update returns at once and
// a shake accepted by OnShake is stored but never played, and its callback never runs.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "foundation/single.h"
#include "modules/camera/camera_shake_vo.h"
#include "platform/engine.h"
#include "platform/math.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace kova {

class CameraModule : public Single<CameraModule> {
 public:
  static constexpr std::int32_t LOOK_MODE_FOLLOW = 0;
  static constexpr std::int32_t LOOK_MODE_SHAKE = 1;
  static constexpr std::int32_t LOOK_MODE_FREE = 2;

  // The layers drawn (culling masks): Normal 2305 (0, 8, 11), Plot_Total 1280 (8, 10), Login 1
  // (0); None keeps the mask.
  enum class LayerMode { None = 0, Normal = 1, Plot_Total = 2, Login = 3 };

  CameraModule() = default;
  // Ends the per-frame update (DestroyInstance runs it).
  void OnDestroy();

  // Takes "SceneCamera" when the scene has one, else keeps a surviving camera, else makes
  // "MyCamera" (turned 30 degrees down, black solid clear); puts it under `parent` (world pose
  // kept) when given; takes the UI camera of "UIRoot/Camera"; applies the map settings and
  // registers the per-frame update once.
  void InitCamera(platform::GameObject* parent);
  // Map: orthographic size 5, clip planes 0 and 1000, Normal layers, solid clear, depth 0.
  void SetCameraData();
  // Login: orthographic size 3, clip planes 0 and 1000, Login layers, no clear, depth 2, world
  // position (0, 11.39, -19.74).
  void SetLoginCameraData();
  // Applies the mode's mask unless it is the mode last applied; None and unknown modes are
  // stored without touching the mask.
  void ChangeCameraLayer(LayerMode mode);
  void ChangeMainCameraDepth(std::int32_t depth);
  platform::Camera* GetCam() const { return _mainCamera.Get(); }
  // The map's size in pixels: the clamp limits and the UI scale (the UI height stays 512).
  void SetMapMaxWh(float width, float height);

  platform::Vector3 GetWorldPosByUiPos(const platform::Vector2& pos) const;
  platform::Vector2 GetUiPosByWorldPos(const platform::Vector3& pos) const;
  // The world position as seen through the map camera, as a world point of the UI camera (z 0).
  platform::Vector3 WorldToUIPos(const platform::Vector3& pos) const;
  platform::Vector2 LocalPosToScreenPos(const platform::Vector3& pos) const;
  // The UI position, relative to the root canvas's centre, where the map camera shows `pos`.
  platform::Vector2 WorldToScreenPos(const platform::Vector3& pos) const;
  // The screen point in the rect's local space through the UI camera; (0, 0) when the point does
  // not reach the rect's plane.
  platform::Vector2 GetUIPosByScreenPoint(platform::RectTransform* rect, const platform::Vector2& screenPoint) const;
  float UnitsPerPixel() const;
  float PixelsPerUnit() const;
  // Casts from the pointer (the first touch of this frame; (0, 0) without one) through the
  // camera: a ray into the 3D scene on every layer, or the world point into the 2D scene.
  platform::RaycastHit GetHitObj(platform::Camera* camera) const;
  platform::RaycastHit2D GetHitObj2D(platform::Camera* camera) const;

  void SetMapCanClick(bool canClick) { _canClickTag = canClick; }
  bool MapCanClick() const { return _canClickTag; }
  void ClickHandleByUI(const platform::Vector3&) {}
  void OnMove(const platform::Vector3&, float) {}
  // Stores the shake and its callback with the engine time, unless one is stored already.
  void OnShake(const std::shared_ptr<CameraShakeVo>& vo, std::function<void()> callBack);

  LayerMode layerMode() const { return _layerMode; }
  bool HasShake() const { return _shakeVo != nullptr; }
  // The clamp of a focus to the map: x within the half view width of both edges, y 3.5, z from
  // 0 up to the map's depth less the view.
  platform::Vector3 GetCameraMovePos(const platform::Vector3& focus) const;

 private:
  void Init();
  void OnUpdate();
  void MoveCamera(float speed);
  void Shake();
  void StopShake(bool callBack);
  platform::Camera& MapCamera() const;
  platform::Camera& UICamera() const;

  platform::Ref<platform::Camera> _mainCamera;
  platform::Ref<platform::Camera> _camera2D;
  platform::Ref<platform::Transform> _cameraTransform;
  float _minW = 0;
  float _minH = 0;
  float _maxW = 0;
  float _maxH = 0;
  float _maxUIW = 0;
  float _maxUIH = 512;
  float _shakeStartTime = 0;
  std::shared_ptr<CameraShakeVo> _shakeVo;
  std::function<void()> _shakeCallBack;
  std::int32_t _cameraMode = LOOK_MODE_FOLLOW;
  platform::Vector3 _curPos;
  platform::Vector3 _endPos;
  platform::Vector3 _cameraPos;
  float _moveSpeed = 2;
  LayerMode _layerMode = LayerMode::None;
  bool _canClickTag = true;
};

}  // namespace kova
