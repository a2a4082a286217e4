/*
 * Keeps a list of enabled cameras and converts between world space and screen pixels. OnEnable and
 * OnDisable maintain the list that main and allCameras read. The conversions share two steps:
 * pixelRect places the viewport in the target, and HalfExtentsAt gives the size of the view at a
 * distance. WorldToScreenPoint and ScreenToWorldPoint apply them in opposite directions, so a
 * change to one must be mirrored in the other.
 */
#include "platform/render/camera.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/app/screen.h"
#include "platform/render/texture.h"

namespace kova::platform {
namespace {

std::vector<Ref<Camera>>& enabledCameras() {
  static std::vector<Ref<Camera>> cameras;
  return cameras;
}

}  // namespace

Camera* Camera::main() {
  for (const Ref<Camera>& ref : enabledCameras()) {
    Camera* camera = ref.Get();
    if (camera != nullptr && camera->isActiveAndEnabled() && camera->gameObject()->CompareTag("MainCamera")) {
      return camera;
    }
  }
  return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> found;
  for (const Ref<Camera>& ref : enabledCameras()) {
    if (Camera* camera = ref.Get(); camera != nullptr && camera->isActiveAndEnabled()) found.push_back(camera);
  }
  return found;
}

// Removing the camera before appending prevents duplicates and moves it to the end: with A and B
// listed, disabling and enabling A gives B, A. Dead references are swept out as well.
void Camera::OnEnable() {
  auto& cameras = enabledCameras();
  std::erase_if(cameras, [this](const Ref<Camera>& ref) { return !ref || ref.Get() == this; });
  cameras.emplace_back(this);
}

void Camera::OnDisable() {
  std::erase_if(enabledCameras(), [this](const Ref<Camera>& ref) { return !ref || ref.Get() == this; });
}

Texture* Camera::targetTexture() const { return targetTexture_.Get(); }

void Camera::SetTargetTexture(Texture* texture) { targetTexture_ = texture; }

// Edges are clamped, not the size: a viewport of x 0.5 and width 1 on an 800-pixel target runs
// from 400 to 800, so its width is 400.
Rect Camera::pixelRect() const {
  const Texture* target = targetTexture_.Get();
  const float width = static_cast<float>(target != nullptr ? target->width() : Screen::Width());
  const float height = static_cast<float>(target != nullptr ? target->height() : Screen::Height());
  const float x0 = std::clamp(rect_.xMin(), 0.0f, 1.0f), x1 = std::clamp(rect_.xMax(), 0.0f, 1.0f);
  const float y0 = std::clamp(rect_.yMin(), 0.0f, 1.0f), y1 = std::clamp(rect_.yMax(), 0.0f, 1.0f);
  return {x0 * width, y0 * height, std::max(0.0f, x1 - x0) * width, std::max(0.0f, y1 - y0) * height};
}

int Camera::pixelWidth() const { return static_cast<int>(std::lround(pixelRect().width)); }

int Camera::pixelHeight() const { return static_cast<int>(std::lround(pixelRect().height)); }

float Camera::aspect() const {
  const Rect r = pixelRect();
  return r.width > 0 && r.height > 0 ? r.width / r.height : 1.0f;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
  return Matrix4x4::TRS(transform()->position(), transform()->rotation(), Vector3::One()).Inverse();
}

Vector2 Camera::HalfExtentsAt(float distance) const {
  // Dividing by 360 halves the angle and converts it to radians. A 60 degree view at distance 10
  // has a half height of about 5.77; an orthographic view ignores distance.
  const float halfHeight =
      orthographic_ ? orthographicSize_ : distance * std::tan(fieldOfView_ * std::numbers::pi_v<float> / 360.0f);
  return {halfHeight * aspect(), halfHeight};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  const Vector3 view = worldToCameraMatrix().MultiplyPoint3x4(world);
  float depth = view.z;
  // Keeps the perspective division away from zero while preserving the side of the camera. The
  // returned z is still the unadjusted depth, negative for a point behind.
  if (!orthographic_ && std::fabs(depth) < 1e-6f) depth = std::copysign(1e-6f, depth);
  const Vector2 half = HalfExtentsAt(depth);
  const Rect r = pixelRect();
  // Scales to -1..1 across the view. At a 90 degree view and depth 10, a point 5 up gives ny 0.5,
  // which is 450 in a 600-pixel viewport starting at 0.
  const float nx = half.x != 0 ? view.x / half.x : 0;
  const float ny = half.y != 0 ? view.y / half.y : 0;
  return {r.x + (nx * 0.5f + 0.5f) * r.width, r.y + (ny * 0.5f + 0.5f) * r.height, view.z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
  const Rect r = pixelRect();
  const float nx = r.width > 0 ? (screen.x - r.x) / r.width * 2 - 1 : 0;
  const float ny = r.height > 0 ? (screen.y - r.y) / r.height * 2 - 1 : 0;
  const Vector2 half = HalfExtentsAt(screen.z);
  const Vector3 view = {nx * half.x, ny * half.y, screen.z};
  return Matrix4x4::TRS(transform()->position(), transform()->rotation(), Vector3::One()).MultiplyPoint3x4(view);
}

Ray Camera::ScreenPointToRay(const Vector2& screen) const {
  const Vector3 origin = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane_});
  if (orthographic_) return {origin, transform()->rotation() * Vector3::Forward()};
  // Aims through a point at distance 1 rather than the near plane, so the direction stays defined
  // even with a near distance of 0.
  return {origin, (ScreenToWorldPoint({screen.x, screen.y, 1}) - transform()->position()).Normalized()};
}

}  // namespace kova::platform
