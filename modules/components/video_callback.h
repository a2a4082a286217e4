// Relays the video player's events to the scripts: when created it subscribes to the player on
// its object (prepared, end of clip, error with its message) and calls whichever callback is
// set at that moment of the event. Without a player on its object it writes a Warning and
// subscribes nothing. Main thread.
#pragma once

#include <functional>
#include <string>

#include "platform/engine.h"
#include "platform/media.h"

namespace kova {

class VideoCallback : public platform::Behaviour {
 public:
  using Action = std::function<void()>;
  using ErrorAction = std::function<void(const std::string& message)>;

  platform::Ref<platform::VideoPlayer> vPlayer;
  ErrorAction errorCallback;
  Action preparedCallback;
  Action endCallback;

  void AddPrepared(Action callback) { preparedCallback = std::move(callback); }
  void RemovePrepared() { preparedCallback = nullptr; }
  void AddEnd(Action callback) { endCallback = std::move(callback); }
  void RemoveEnd() { endCallback = nullptr; }
  void AddError(ErrorAction callback) { errorCallback = std::move(callback); }
  void RemoveError() { errorCallback = nullptr; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  platform::UIListenerId prepared_ = 0, end_ = 0, error_ = 0;
};

}  // namespace kova
