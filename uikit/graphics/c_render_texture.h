// A 3D model shown inside the UI: while enabled it hangs the model "Pre_512001" under an
// orthographic camera that draws into a 512 x 256 render texture, shows that texture, and turns
// the model about its y axis as the user drags across the image. Cameras wait in a process-wide
// pool, each lent to one view at a time. Set up on templates; main thread.
#pragma once

#include <vector>

#include "platform/render.h"
#include "platform/ui.h"

namespace kova {

// Choices where the view is silent or its plain reading goes wrong:
// - The drag only turns the model: a CDrag the view adds itself is set to mode None (a
//   template's own CDrag keeps its authored mode), so the image does not slide with the finger.
// - Dispose lends the camera back once (its target texture unset) and puts the model back under
//   its former parent, where it was; with that parent gone the model is left inactive at the
//   scene's root, so it never shows in the next view that takes the camera.
// - The model is kept while it lives and looked up by name only without one. No model: the
//   cleared texture shows and drags do nothing.
class CRenderTexture : public platform::RawImage {
 public:
  static constexpr const char* kModelName = "Pre_512001";
  static constexpr int kWidth = 512;
  static constexpr int kHeight = 256;

  CRenderTexture() = default;

  // 24-bit depth, 32-bit colour, bilinear, clamped.
  static platform::RenderTexture* CreateRenderTexture(int width, int height);
  // A pooled camera, else a new "RenderCamera": solid clear (0, 0, 0, 0), orthographic size 1,
  // clip planes -10 and 10, depth 1.
  static platform::Camera* CreateRenderCamera();
  // The cameras waiting for a view (live ones only).
  static std::vector<platform::Camera*> PooledCameras();

  // Turns the model by -0.5 degrees per pixel of horizontal pointer movement, about its own y.
  void OnDrag(platform::PointerEventData& eventData);
  // Gives the texture and the camera up and the model back.
  void Dispose();

  platform::GameObject* Target() const { return target.Get(); }
  platform::Camera* RenderCamera() const { return _renderCamera.Get(); }

 protected:
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  static std::vector<platform::Ref<platform::Camera>>& cameraPool();
  void PutModelBack();

  platform::Ref<platform::GameObject> target;
  platform::Ref<platform::Camera> _renderCamera;
  // Where the model was before the camera took it.
  platform::Ref<platform::Transform> _modelParent;
  bool _modelWasAtRoot = false;
  bool _modelTaken = false;
  platform::Vector3 _modelPosition;
  platform::Quaternion _modelRotation;
  platform::Vector3 _modelScale{1, 1, 1};
};

}  // namespace kova
