/*
 * A small state machine: the public calls only change state, and Update, once per frame, finishes
 * a preparation or advances the time, then raises the events. Preparing and the first advance of
 * time therefore fall in different frames.
 */
#include "platform/media/video_player.h"

#include <fmt/format.h>

#include "platform/engine/game_object.h"
#include "platform/engine/time.h"

namespace kova::platform {

void VideoPlayer::Prepare() {
  if (state_ == State::Idle) state_ = State::Preparing;
}

void VideoPlayer::Play() {
  if (state_ == State::Prepared) {
    state_ = State::Playing;
    return;
  }
  // Remembered until Update ends the preparation, including one that Prepare already began.
  playWhenPrepared_ = true;
  Prepare();
}

void VideoPlayer::Stop() {
  state_ = State::Idle;
  playWhenPrepared_ = false;
  time_ = 0;
}

void VideoPlayer::Start() {
  if (playOnAwake) Play();
}

void VideoPlayer::Update() {
  if (state_ == State::Preparing) {
    if (!clip) {
      // Stopped before the event, so a handler that calls Play is not undone.
      Stop();
      errorReceived_.Invoke(fmt::format("VideoPlayer on '{}' has no clip to prepare", gameObject()->name()));
      return;
    }
    state_ = playWhenPrepared_ ? State::Playing : State::Prepared;
    playWhenPrepared_ = false;
    prepareCompleted_.Invoke();
    return;
  }
  if (state_ != State::Playing) return;
  VideoClip* playing = clip.Get();
  if (playing == nullptr) {
    Stop();
    errorReceived_.Invoke(fmt::format("VideoPlayer on '{}' lost its clip", gameObject()->name()));
    return;
  }
  time_ += Time::deltaTime();
  if (time_ < playing->length()) return;
  if (isLooping) {
    // Keeps the overshoot: 3.02 seconds into a 3 second clip becomes 0.02.
    time_ -= playing->length();
  } else {
    state_ = State::Prepared;
    time_ = 0;
  }
  loopPointReached_.Invoke();
}

}  // namespace kova::platform
