/*
 * Lets code draw after a given camera has rendered: Add stores a callback and returns its id,
 * Remove drops it, and Run calls those belonging to one camera in the order they were added.
 */
#include "platform/render/camera_after_render.h"

#include <algorithm>
#include <vector>

#include "platform/console.h"
#include "platform/render/camera.h"

namespace kova::platform {
namespace {

struct Hook {
  AfterRenderId id;
  Ref<Camera> camera;
  std::function<void(DrawContext&)> draw;
};

std::vector<Hook>& hooks() {
  static std::vector<Hook> all;
  return all;
}

}  // namespace

AfterRenderId CameraAfterRender::Add(Camera& camera, std::function<void(DrawContext&)> draw) {
  static AfterRenderId next = 0;
  // Ids start at 1, so 0 is not handed out at first.
  hooks().push_back({++next, Ref<Camera>(&camera), std::move(draw)});
  return next;
}

void CameraAfterRender::Remove(AfterRenderId id) {
  std::erase_if(hooks(), [id](const Hook& hook) { return hook.id == id; });
}

void CameraAfterRender::Run(const Camera& camera, DrawContext& context) {
  std::erase_if(hooks(), [](const Hook& hook) { return hook.camera.Get() == nullptr; });
  // A copy: a hook may add or remove hooks while it runs.
  std::vector<std::function<void(DrawContext&)>> due;
  // A hook removed during this run is still called once more; one added waits for the next run.
  for (const Hook& hook : hooks()) {
    if (hook.camera.Get() == &camera) due.push_back(hook.draw);
  }
  for (const auto& draw : due) {
    try {
      draw(context);
    } catch (...) {
      Console::ReportCurrentException();
    }
  }
}

}  // namespace kova::platform
