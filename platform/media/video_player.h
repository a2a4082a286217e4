// The video player component: plays a VideoClip on the engine clock (scaled frame time). It
// prepares in the frame after Prepare or Play, then raises prepareCompleted; each time the
// clip's length has played it raises loopPointReached and starts again when looping, else
// stops. A missing or destroyed clip raises errorReceived with a message instead. Every event
// is raised from the player's Update, on the main thread. No picture, no sound.
#pragma once

#include <string>

#include "platform/engine/component.h"
#include "platform/media/video_clip.h"
#include "platform/ui/events/ui_event.h"

namespace kova::platform {

class VideoPlayer : public Behaviour {
 public:
  Ref<VideoClip> clip;
  bool playOnAwake = true;
  bool isLooping = false;

  void Prepare();
  // Prepares first when needed, then plays from the current time.
  void Play();
  // Stops and rewinds; the player must prepare again.
  void Stop();

  bool isPrepared() const { return state_ == State::Prepared || state_ == State::Playing; }
  bool isPlaying() const { return state_ == State::Playing; }
  double time() const { return time_; }  // seconds into the clip

  UIEvent<>& prepareCompleted() { return prepareCompleted_; }
  UIEvent<>& loopPointReached() { return loopPointReached_; }
  UIEvent<const std::string&>& errorReceived() { return errorReceived_; }

 protected:
  void Start() override;
  void Update() override;

 private:
  enum class State { Idle, Preparing, Prepared, Playing };

  State state_ = State::Idle;
  bool playWhenPrepared_ = false;
  double time_ = 0;
  UIEvent<> prepareCompleted_;
  UIEvent<> loopPointReached_;
  UIEvent<const std::string&> errorReceived_;
};

}  // namespace kova::platform
