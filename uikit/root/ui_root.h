// The component on the scene's root canvas object "UIRoot": at wake it registers itself as the
// one UI root of the process, publishes the root object, its rect, the UI camera (of its child
// "Camera") and the canvas scaler through the static members, and fits the scaler's match and
// the safe offset to the screen. Main thread; every screen is laid out for 1334 x 750.
#pragma once

#include "platform/engine.h"
#include "platform/math.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace kova {

class UIRoot : public platform::Behaviour {
 public:
  static constexpr float STANDARD_WIDTH = 1334.0f;
  static constexpr float STANDARD_HEIGHT = 750.0f;
  static constexpr float STANDARD_RATE = 1334.0f / 750.0f;  // 1.7786666
  static constexpr float MAX_RATE = 2.0f;
  static constexpr float MIN_RATE = 1.33f;  // declared for the scripts; no rule uses it

  UIRoot() = default;

  // The registered root and what it published; empty before registration and after the
  // registered root is destroyed, except `rootCamera` and `offset`, which keep their values
  // then. The scripts read and write `root`, `rootTransform`, `rootCamera` and `offset`.
  static inline platform::Ref<UIRoot> _instance;
  static inline platform::Ref<platform::GameObject> root;
  static inline platform::Ref<platform::RectTransform> rootTransform;
  static inline platform::Ref<platform::Camera> rootCamera;
  // Design units the screens keep free at the sides (x) of very wide screens, or above and
  // below (y) of screens narrower than 1334:750. (0, 0) at start.
  static inline platform::Vector2 offset;
  static inline platform::Ref<platform::CanvasScaler> rootScaler;

  // The root rect's size in design units and the x of its local scale. Without a registered
  // root they raise InvalidOperationException.
  static float Width();
  static float Height();
  static float Scale();
  // Screen width over height, float32; needs no root.
  static float CurrentRate();
  // 2 / 750.
  static float StandardScale();

 protected:
  // Registration. A second root is destroyed (this component only, at the end of the frame)
  // with the engine warning "Only one UIRoot in the scene". A root object without a child
  // "Camera" carrying a camera, or without a canvas scaler, leaves that member empty (and the
  // match unset) with an engine error instead of failing.
  void Awake() override;
  // Release: only the registered root empties `_instance`, `root`, `rootTransform` and
  // `rootScaler`.
  void OnDestroy() override;
};

}  // namespace kova
