/*
 * Hooks lambdas onto three player events and keeps their listener ids, which OnDestroy must hand
 * back because each lambda captures a bare this and a longer-lived player would otherwise call
 * into a dead object.
 */
#include "modules/components/video_callback.h"

#include <fmt/format.h>

#include "platform/console.h"

namespace kova {

void VideoCallback::Awake() {
  vPlayer = GetComponent<platform::VideoPlayer>();
  platform::VideoPlayer* player = vPlayer.Get();
  if (player == nullptr) {
    platform::Console::Warning(fmt::format("VideoCallback on '{}' finds no video player", gameObject()->name()));
    return;
  }
  prepared_ = player->prepareCompleted().AddListener([this] {
    if (preparedCallback) preparedCallback();
  });
  end_ = player->loopPointReached().AddListener([this] {
    if (endCallback) endCallback();
  });
  error_ = player->errorReceived().AddListener([this](const std::string& message) {
    if (errorCallback) errorCallback(message);
  });
}

void VideoCallback::OnDestroy() {
  // The reference is empty when Awake found no player, and then there is nothing to remove.
  if (platform::VideoPlayer* player = vPlayer.Get()) {
    player->prepareCompleted().RemoveListener(prepared_);
    player->loopPointReached().RemoveListener(end_);
    player->errorReceived().RemoveListener(error_);
  }
}

}  // namespace kova
