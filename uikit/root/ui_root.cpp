#include "uikit/root/ui_root.h"

#include "platform/app.h"
#include "platform/console.h"

namespace kova {

using platform::Camera;
using platform::CanvasScaler;
using platform::Console;
using platform::RectTransform;
using platform::Screen;

namespace {

RectTransform& RegisteredRect() {
  RectTransform* rect = UIRoot::rootTransform.Get();
  if (rect == nullptr) throw platform::InvalidOperationException("No UIRoot is registered");
  return *rect;
}

// Wider than 1334:750: match the height and keep the design width beyond 750 x MAX_RATE free,
// half on each side. Otherwise match the width; the design height beyond 750 is split above
// and below. The arithmetic is float32 on purpose: the offsets are compared with values
// authored against it.
void FitScreen(CanvasScaler* scaler) {
  const auto width = static_cast<float>(Screen::Width());
  const auto height = static_cast<float>(Screen::Height());
  const float rate = width / height;
  if (rate > UIRoot::STANDARD_RATE) {
    if (scaler != nullptr) scaler->SetMatchWidthOrHeight(1);
    const float extra = width / (height / UIRoot::STANDARD_HEIGHT) - UIRoot::STANDARD_HEIGHT * UIRoot::MAX_RATE;
    if (extra > 0) UIRoot::offset.x = extra * 0.5f;
  } else {
    if (scaler != nullptr) scaler->SetMatchWidthOrHeight(0);
    UIRoot::offset.y = (UIRoot::STANDARD_WIDTH / rate - UIRoot::STANDARD_HEIGHT) * 0.5f;
  }
}

}  // namespace

float UIRoot::Width() { return RegisteredRect().rect().width; }
float UIRoot::Height() { return RegisteredRect().rect().height; }
float UIRoot::Scale() { return RegisteredRect().localScale().x; }
float UIRoot::CurrentRate() { return static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height()); }
float UIRoot::StandardScale() { return 2.0f / STANDARD_HEIGHT; }

void UIRoot::Awake() {
  if (_instance) {
    Destroy(this);
    Console::Warning("Only one UIRoot in the scene");
    return;
  }
  _instance = this;
  root = gameObject();
  rootTransform = gameObject()->GetComponent<RectTransform>();
  platform::Transform* cameraObject = transform()->Find("Camera");
  rootCamera = cameraObject != nullptr ? cameraObject->GetComponent<Camera>() : nullptr;
  if (!rootCamera) Console::Error("UIRoot: the child \"Camera\" with the UI camera is missing");
  rootScaler = gameObject()->GetComponent<CanvasScaler>();
  if (!rootScaler) Console::Error("UIRoot: the root object has no canvas scaler");
  FitScreen(rootScaler.Get());
}

void UIRoot::OnDestroy() {
  if (_instance.Get() != this) return;
  _instance = nullptr;
  root = nullptr;
  rootTransform = nullptr;
  rootScaler = nullptr;
}

}  // namespace kova
