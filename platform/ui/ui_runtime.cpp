#include "platform/ui/ui_runtime.h"

#include <algorithm>

#include "platform/ui/canvas.h"

namespace kova::platform::detail {
namespace {

Ref<UiRuntime>& current() {
  static Ref<UiRuntime> runtime;
  return runtime;
}

}  // namespace

UiRuntime::UiRuntime() : Object("UI Runtime") {}

UiRuntime& UiRuntime::Get() {
  if (UiRuntime* runtime = current().Get()) return *runtime;
  auto* runtime = Object::Create<UiRuntime>();
  current() = runtime;
  const Ref<UiRuntime> ref = runtime;
  runtime->hook_ = Engine::Current().AddFrameHook(FrameStep::Render, [ref] {
    if (UiRuntime* live = ref.Get()) live->RunRenderStep();
  });
  return *runtime;
}

UiRuntime* UiRuntime::Find() { return current().Get(); }

void UiRuntime::RunRenderStep() {
  for (Canvas* canvas : Canvases()) {
    if (canvas->IsActive() && canvas->isRootCanvas()) canvas->UpdateRootRect();
  }
}

void UiRuntime::AddCanvas(Canvas& canvas) {
  RemoveCanvas(canvas);
  canvases_.emplace_back(&canvas);
}

void UiRuntime::RemoveCanvas(Canvas& canvas) {
  std::erase_if(canvases_, [&canvas](const Ref<Canvas>& ref) { return !ref || ref.Get() == &canvas; });
}

std::vector<Canvas*> UiRuntime::Canvases() const {
  std::vector<Canvas*> live;
  live.reserve(canvases_.size());
  for (const Ref<Canvas>& ref : canvases_) {
    if (Canvas* canvas = ref.Get()) live.push_back(canvas);
  }
  return live;
}

void UiRuntime::OnDestroying() {
  if (Engine::HasCurrent()) Engine::Current().RemoveFrameHook(hook_);
}

}  // namespace kova::platform::detail
