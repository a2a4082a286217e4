// Cameras: the view of the scene that the UI's coordinate conversions and canvases stand on.
// A camera answers where a world point falls on the screen and which ray a screen point casts;
// the frame renderer draws through it (platform/render/frame_renderer.h). Main thread. Screen points are pixels from the bottom-left of
// the screen (of the target texture when there is one); a camera looks along its +z.
#pragma once

#include <vector>

#include "platform/engine.h"
#include "platform/math.h"

namespace kova::platform {

class Texture;

// The engine's numbering of clear modes.
enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

class Camera : public Behaviour {
 public:
  Camera() = default;

  // The first enabled camera, active in the hierarchy, on an object tagged "MainCamera"; null
  // when there is none.
  static Camera* main();
  // Enabled cameras on active objects, in the order they were enabled.
  static std::vector<Camera*> allCameras();

  bool orthographic() const { return orthographic_; }
  void SetOrthographic(bool orthographic) { orthographic_ = orthographic; }
  // Half the view's height in world units, for an orthographic camera.
  float orthographicSize() const { return orthographicSize_; }
  void SetOrthographicSize(float size) { orthographicSize_ = size; }
  // The vertical field of view in degrees, for a perspective camera.
  float fieldOfView() const { return fieldOfView_; }
  void SetFieldOfView(float degrees) { fieldOfView_ = degrees; }
  float nearClipPlane() const { return nearClipPlane_; }
  void SetNearClipPlane(float distance) { nearClipPlane_ = distance; }
  float farClipPlane() const { return farClipPlane_; }
  void SetFarClipPlane(float distance) { farClipPlane_ = distance; }
  // Cameras draw in rising depth; the UI's ray casts treat a higher depth as nearer the user.
  float depth() const { return depth_; }
  void SetDepth(float depth) { depth_ = depth; }
  // A bit per object layer; -1 sees every layer.
  int cullingMask() const { return cullingMask_; }
  void SetCullingMask(int mask) { cullingMask_ = mask; }
  CameraClearFlags clearFlags() const { return clearFlags_; }
  void SetClearFlags(CameraClearFlags flags) { clearFlags_ = flags; }
  const Color& backgroundColor() const { return backgroundColor_; }
  void SetBackgroundColor(const Color& color) { backgroundColor_ = color; }
  // The viewport as shares of the target (0 to 1); clamped to the target when used.
  const Rect& rect() const { return rect_; }
  void SetRect(const Rect& viewport) { rect_ = viewport; }
  // Null: the screen. The texture is not kept alive by the camera.
  Texture* targetTexture() const;
  void SetTargetTexture(Texture* texture);

  // The viewport in pixels of the target.
  Rect pixelRect() const;
  int pixelWidth() const;
  int pixelHeight() const;
  // Width over height of the viewport; 1 for an empty one.
  float aspect() const;

  // x, y: screen pixels; z: the distance in front of the camera along its view axis.
  Vector3 WorldToScreenPoint(const Vector3& world) const;
  // The inverse: a screen point at distance z in front of the camera.
  Vector3 ScreenToWorldPoint(const Vector3& screen) const;
  // From the near plane through the screen point, direction normalised.
  Ray ScreenPointToRay(const Vector2& screen) const;
  // World to the camera's own space (position and rotation only; its scale does not apply).
  Matrix4x4 worldToCameraMatrix() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  // The view's half-size in world units at `distance` in front of the camera.
  Vector2 HalfExtentsAt(float distance) const;

  bool orthographic_ = false;
  float orthographicSize_ = 5;
  float fieldOfView_ = 60;
  float nearClipPlane_ = 0.3f;
  float farClipPlane_ = 1000;
  float depth_ = 0;
  int cullingMask_ = -1;
  CameraClearFlags clearFlags_ = CameraClearFlags::Skybox;
  Color backgroundColor_ = {0.19f, 0.30f, 0.47f, 0};
  Rect rect_ = {0, 0, 1, 1};
  Ref<Texture> targetTexture_;
};

}  // namespace kova::platform
